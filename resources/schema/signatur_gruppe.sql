-- The member businesses of a group of opticians, found by name. Read only by
-- the program; pwd belongs to the group's own administration and is never
-- read or written by the program.
CREATE TABLE signatur_gruppe (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  ansprechpartner VARCHAR(255),
  name VARCHAR(255) NOT NULL,
  telefon VARCHAR(80),
  fax VARCHAR(80),
  email VARCHAR(255),
  url VARCHAR(255),
  ort VARCHAR(255),
  plz VARCHAR(20),
  strasse VARCHAR(255),
  pwd VARCHAR(255),
  neues TEXT,
  verkauf TEXT,
  angelegt_am TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  KEY signatur_gruppe_name (name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
