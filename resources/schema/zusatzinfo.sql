-- Values derived from a model's photograph and the try-on count; at most
-- one row per model.
CREATE TABLE zusatzinfo (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  hits INT NOT NULL DEFAULT 0,
  thickness FLOAT,
  fg_gray90 INT,
  fg_hue FLOAT,
  fg_saturation FLOAT,
  color VARCHAR(40),
  bg_maxgray INT,
  bg_mingray INT,
  bg_medgray INT,
  bg_dark TINYINT(1) NOT NULL DEFAULT 0,
  lens_rgb INT,
  symmetry_axis INT,
  upper_edge INT,
  scheibenhoehe_in_pixel INT,
  scheibenbreite_in_pixel INT,
  base_row INT,
  base_column INT,
  angelegt_am TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  modell_id INT NOT NULL DEFAULT 0,
  UNIQUE KEY zusatzinfo_modell (modell_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
