-- Further photographs of a model, told apart by bildtyp ("Original",
-- "Teilbild", "glaslos"), each a complete image file.
CREATE TABLE bildarchiv (
  bild LONGBLOB,
  bild_format VARCHAR(4),
  bildtyp VARCHAR(20),
  farbkode VARCHAR(80),
  ist_kopie TINYINT(1) NOT NULL DEFAULT 0,
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  modell_id INT NOT NULL DEFAULT 0,
  angelegt_am TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  KEY bildarchiv_modell_typ (modell_id, bildtyp)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
