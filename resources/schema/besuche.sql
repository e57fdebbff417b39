-- The visit statistics: one row a consultation.
CREATE TABLE besuche (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  dauer_min INT NOT NULL DEFAULT 0,
  brillen_aufgesetzt INT NOT NULL DEFAULT 0,
  angelegt_am TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  besucher_id VARCHAR(255)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
