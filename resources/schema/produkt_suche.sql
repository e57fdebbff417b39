-- The frame search's own narrow table: one row per product with every column
-- the search filters or orders on, copied from produkt, modell, kollektion,
-- hersteller and zusatzinfo (columns named <table>_<column>, with the types
-- and collation of their sources, so that comparisons and orders come out
-- exactly as over the joined tables). gelistet is 1 while the frame search
-- lists the product: its model has a photo and its collection and that
-- collection's manufacturer exist. Listing the ids of a page then reads this
-- table alone, a few hundred bytes per product, never the wide rows of
-- modell with their thumbnails and photos, nor a join.
--
-- The view produkt_suche_quelle is the join the rows come from, one per
-- product (LEFT JOINs: a product whose model, collection or manufacturer is
-- missing gets gelistet 0). The triggers below keep the table: every insert,
-- update and delete on one of the five source tables writes the rows of the
-- products it touches again from the view (REPLACE), and a deleted product
-- takes its row along. No writer names this table. modell_id and
-- hersteller_id are there for the triggers, which find the products of a
-- model, collection or manufacturer through them.
--
-- This file comes after the five source tables' files and may be run again
-- on a database that has it already: it makes the table when it is missing,
-- makes its triggers again and fills it afresh from the catalogue, so an
-- existing database made before the table existed gets all of it. A shop's
-- own catalogue whose modell table lacks the photo flag hat_bild gets the
-- flag and its two triggers first (modell.sql makes them for a new
-- catalogue), and the flag is set right before the table is filled; a program that inserts into modell without a column list must
-- then name its columns. Without this file the program still searches such
-- a catalogue, through the joined catalogue tables, only slower.
ALTER TABLE modell ADD COLUMN IF NOT EXISTS hat_bild TINYINT(1) NOT NULL DEFAULT 0;
CREATE OR REPLACE TRIGGER modell_hat_bild_insert BEFORE INSERT ON modell FOR EACH ROW
  SET NEW.hat_bild = NEW.bild IS NOT NULL;
CREATE OR REPLACE TRIGGER modell_hat_bild_update BEFORE UPDATE ON modell FOR EACH ROW
  SET NEW.hat_bild = NEW.bild IS NOT NULL;
CREATE TABLE IF NOT EXISTS produkt_suche (
  produkt_id INT NOT NULL PRIMARY KEY,
  modell_id INT NOT NULL DEFAULT 0,
  kollektion_id INT,
  hersteller_id INT,
  gelistet TINYINT(1) NOT NULL DEFAULT 0,
  produkt_anzahl_lager INT NOT NULL DEFAULT 0,
  produkt_scheibenbreite INT,
  produkt_filiale VARCHAR(40),
  modell_produktnr_extern VARCHAR(255),
  modell_herren TINYINT(1),
  modell_damen TINYINT(1),
  modell_kinder TINYINT(1),
  modell_brillengruppe VARCHAR(20),
  modell_material VARCHAR(20),
  modell_gestalt VARCHAR(20),
  modell_maxdiop FLOAT,
  modell_mindiop FLOAT,
  kollektion_kurzname VARCHAR(255),
  hersteller_kurzname VARCHAR(255),
  zusatzinfo_color VARCHAR(40),
  zusatzinfo_fg_hue FLOAT,
  zusatzinfo_thickness FLOAT,
  KEY produkt_suche_modell (modell_id),
  KEY produkt_suche_kollektion (kollektion_id),
  KEY produkt_suche_hersteller (hersteller_id),
  KEY produkt_suche_lager (produkt_anzahl_lager DESC, produkt_id),
  KEY produkt_suche_produktnr (modell_produktnr_extern, produkt_id),
  KEY produkt_suche_kollektion_kurzname (kollektion_kurzname),
  KEY produkt_suche_hersteller_kurzname (hersteller_kurzname)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
CREATE OR REPLACE VIEW produkt_suche_quelle AS
SELECT produkt.id AS produkt_id, produkt.modell_id, modell.kollektion_id, kollektion.hersteller_id,
  IFNULL(modell.hat_bild, 0) = 1 AND kollektion.id IS NOT NULL AND hersteller.id IS NOT NULL AS gelistet,
  produkt.anzahl_lager, produkt.scheibenbreite, produkt.filiale, modell.produktnr_extern, modell.herren,
  modell.damen, modell.kinder, modell.brillengruppe, modell.material, modell.gestalt, modell.maxdiop,
  modell.mindiop, kollektion.kurzname AS kollektion_kurzname, hersteller.kurzname AS hersteller_kurzname,
  zusatzinfo.color, zusatzinfo.fg_hue, zusatzinfo.thickness
FROM produkt LEFT JOIN modell ON modell.id = produkt.modell_id
  LEFT JOIN kollektion ON kollektion.id = modell.kollektion_id
  LEFT JOIN hersteller ON hersteller.id = kollektion.hersteller_id
  LEFT JOIN zusatzinfo ON zusatzinfo.modell_id = modell.id;
-- A product: its own row; a changed id leaves the old row behind, which goes.
CREATE OR REPLACE TRIGGER produkt_suche_produkt_insert AFTER INSERT ON produkt FOR EACH ROW
  REPLACE INTO produkt_suche SELECT * FROM produkt_suche_quelle WHERE produkt_id = NEW.id;
CREATE OR REPLACE TRIGGER produkt_suche_produkt_update AFTER UPDATE ON produkt FOR EACH ROW
  REPLACE INTO produkt_suche SELECT * FROM produkt_suche_quelle WHERE produkt_id = NEW.id;
CREATE OR REPLACE TRIGGER produkt_suche_produkt_update_id AFTER UPDATE ON produkt FOR EACH ROW
  DELETE FROM produkt_suche WHERE produkt_id = OLD.id AND OLD.id <> NEW.id;
CREATE OR REPLACE TRIGGER produkt_suche_produkt_delete AFTER DELETE ON produkt FOR EACH ROW
  DELETE FROM produkt_suche WHERE produkt_id = OLD.id;
-- A model, a collection, a manufacturer, extra values: the rows of their products,
-- under the old id and the new.
CREATE OR REPLACE TRIGGER produkt_suche_modell_insert AFTER INSERT ON modell FOR EACH ROW
  REPLACE INTO produkt_suche SELECT * FROM produkt_suche_quelle WHERE modell_id = NEW.id;
CREATE OR REPLACE TRIGGER produkt_suche_modell_update AFTER UPDATE ON modell FOR EACH ROW
  REPLACE INTO produkt_suche SELECT * FROM produkt_suche_quelle WHERE modell_id IN (OLD.id, NEW.id);
CREATE OR REPLACE TRIGGER produkt_suche_modell_delete AFTER DELETE ON modell FOR EACH ROW
  REPLACE INTO produkt_suche SELECT * FROM produkt_suche_quelle WHERE modell_id = OLD.id;
CREATE OR REPLACE TRIGGER produkt_suche_kollektion_insert AFTER INSERT ON kollektion FOR EACH ROW
  REPLACE INTO produkt_suche SELECT * FROM produkt_suche_quelle WHERE kollektion_id = NEW.id;
CREATE OR REPLACE TRIGGER produkt_suche_kollektion_update AFTER UPDATE ON kollektion FOR EACH ROW
  REPLACE INTO produkt_suche SELECT * FROM produkt_suche_quelle WHERE kollektion_id IN (OLD.id, NEW.id);
CREATE OR REPLACE TRIGGER produkt_suche_kollektion_delete AFTER DELETE ON kollektion FOR EACH ROW
  REPLACE INTO produkt_suche SELECT * FROM produkt_suche_quelle WHERE kollektion_id = OLD.id;
CREATE OR REPLACE TRIGGER produkt_suche_hersteller_insert AFTER INSERT ON hersteller FOR EACH ROW
  REPLACE INTO produkt_suche SELECT * FROM produkt_suche_quelle WHERE hersteller_id = NEW.id;
CREATE OR REPLACE TRIGGER produkt_suche_hersteller_update AFTER UPDATE ON hersteller FOR EACH ROW
  REPLACE INTO produkt_suche SELECT * FROM produkt_suche_quelle WHERE hersteller_id IN (OLD.id, NEW.id);
CREATE OR REPLACE TRIGGER produkt_suche_hersteller_delete AFTER DELETE ON hersteller FOR EACH ROW
  REPLACE INTO produkt_suche SELECT * FROM produkt_suche_quelle WHERE hersteller_id = OLD.id;
CREATE OR REPLACE TRIGGER produkt_suche_zusatzinfo_insert AFTER INSERT ON zusatzinfo FOR EACH ROW
  REPLACE INTO produkt_suche SELECT * FROM produkt_suche_quelle WHERE modell_id = NEW.modell_id;
CREATE OR REPLACE TRIGGER produkt_suche_zusatzinfo_update AFTER UPDATE ON zusatzinfo FOR EACH ROW
  REPLACE INTO produkt_suche SELECT * FROM produkt_suche_quelle WHERE modell_id IN (OLD.modell_id, NEW.modell_id);
CREATE OR REPLACE TRIGGER produkt_suche_zusatzinfo_delete AFTER DELETE ON zusatzinfo FOR EACH ROW
  REPLACE INTO produkt_suche SELECT * FROM produkt_suche_quelle WHERE modell_id = OLD.modell_id;
-- The photo flag right for every model (it was just added, or kept by no
-- trigger), then the table filled afresh from the catalogue; rows of
-- products that are gone go.
UPDATE modell SET hat_bild = bild IS NOT NULL WHERE hat_bild <> (bild IS NOT NULL);
REPLACE INTO produkt_suche SELECT * FROM produkt_suche_quelle;
DELETE FROM produkt_suche WHERE NOT EXISTS (SELECT 1 FROM produkt WHERE produkt.id = produkt_suche.produkt_id);
