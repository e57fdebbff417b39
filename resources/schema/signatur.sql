-- The database owner's profile as keyword entries: a keyword, its value and
-- the language of the value (empty: any language). Read only by the program.
CREATE TABLE signatur (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  keyword VARCHAR(100) NOT NULL,
  keyval TEXT,
  language VARCHAR(10) NOT NULL DEFAULT '',
  angelegt_am TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  KEY signatur_keyword (keyword)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
