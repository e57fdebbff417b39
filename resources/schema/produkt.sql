-- Products of a model: sizes in the collection's length unit, price, stock.
CREATE TABLE produkt (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  scheibenbreite INT,
  scheibenhoehe INT,
  stegweite INT,
  buegellaenge INT,
  preis_euro DECIMAL(10,2),
  verfuegbarkeit VARCHAR(40),
  anzahl_lager INT NOT NULL DEFAULT 0,
  anzahl_verkauft INT NOT NULL DEFAULT 0,
  filiale VARCHAR(40),
  angelegt_am TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  modell_id INT NOT NULL DEFAULT 0,
  KEY produkt_modell (modell_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
