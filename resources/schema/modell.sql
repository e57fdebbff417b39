-- Frame models of a collection, with the frame photograph (bild) and its
-- thumbnail (bildchen) as complete image files, and the processing mark.
-- hat_bild is kept by the database itself through the two triggers below:
-- 1 while the model has a photo (bild IS NOT NULL), else 0. The frame search
-- filters on it (through its own table, produkt_suche.sql), so the server
-- need not read a photo to know that it is there. No writer names it. (A
-- generated column would not do: reading it makes the server read the photo
-- it is computed from.)
CREATE TABLE modell (
  beschreibung TEXT,
  bild LONGBLOB,
  bild_format VARCHAR(4),
  bildchen LONGBLOB,
  bildchen_format VARCHAR(4),
  brillengruppe VARCHAR(20),
  maxdiop FLOAT,
  mindiop FLOAT,
  extras TEXT,
  farbkode VARCHAR(80),
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  ist_neu_im_katalog TINYINT(1) NOT NULL DEFAULT 0,
  mark VARCHAR(1),
  kollektion_id INT NOT NULL DEFAULT 0,
  herren TINYINT(1) NOT NULL DEFAULT 0,
  damen TINYINT(1) NOT NULL DEFAULT 0,
  kinder TINYINT(1) NOT NULL DEFAULT 0,
  material VARCHAR(20),
  gestalt VARCHAR(20),
  preis_euro DECIMAL(10,2),
  produktnr_extern VARCHAR(255),
  verfuegbarkeit VARCHAR(40),
  angelegt_am TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  hat_bild TINYINT(1) NOT NULL DEFAULT 0,
  KEY modell_kollektion (kollektion_id),
  KEY modell_produktnr (produktnr_extern)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE TRIGGER modell_hat_bild_insert BEFORE INSERT ON modell FOR EACH ROW SET NEW.hat_bild = NEW.bild IS NOT NULL;
CREATE TRIGGER modell_hat_bild_update BEFORE UPDATE ON modell FOR EACH ROW SET NEW.hat_bild = NEW.bild IS NOT NULL;
