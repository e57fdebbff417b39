#!/usr/bin/env bash
# Installs what is missing, builds the program (release build, no
# sanitizers) into build/studio, starts a local MariaDB server whose data,
# socket and logs live in build/studio/db, and opens the program on a demo
# catalogue. The server stops when the program ends.
#
# The first start makes the database "augenoptik" with every table, a demo
# catalogue and a demo owner profile, a database user with a random
# password, and the settings file bin/vexa.ini of the staged installation
# (build/studio/installation), which holds that password only scrambled.
# Later starts reuse all of it; a database made by an older build gets what
# it lacks of the frame search's table. The password never appears on a command line
# or in a log.
#
# The settings get a portrait height that fits the screen the studio starts
# on when they have none. The demo shop shows its frames' prices and reckons
# with today's German VAT of 19 %, also in settings made by an older start.
#
# STUDIO_ACQUISITION set (for example to "sane"): the settings file made on
# the first start takes portraits from the camera instead of from files.
# STUDIO_DEMO_FRAMES: the number of frames of the demo catalogue (120).
# STUDIO_JOBS: parallel build jobs (all processors).
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
build=$root/build/studio
inst=$build/installation
db=$build/db
database=augenoptik
db_user=morvek
licensee="Optik Sonnenschein Demo"
frames=${STUDIO_DEMO_FRAMES:-120}
jobs=${STUDIO_JOBS:-$(nproc)}

say_prefix=studio
# shellcheck source=scripts/lib/mariadb.sh
. "$root/scripts/lib/mariadb.sh"

echo "== dependencies"
scripts/install-deps.sh

echo "== build (build/studio)"
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSTUDIO_SANITIZE=OFF -DSTUDIO_TESTS=OFF \
      -DSTUDIO_BENCH=OFF "${launcher[@]}" >/dev/null
targets=(morvek_studio vexa_pwd demo_catalogue)
cmake --build "$build" -j "$jobs" --target "${targets[@]}" 2>&1 | grep -E -v '^\[ *[0-9]+%\]|^-- ' || true
cmake --build "$build" -j "$jobs" --target "${targets[@]}" >/dev/null  # fails the run when the build failed

if [ -z "${DISPLAY:-}" ]; then
  say "no display: DISPLAY is not set. The program needs an X display; start ./studio.sh"
  say "in a graphical session (or, to try it without one, under xvfb-run)."
  exit 1
fi

echo "== database server (build/studio/db)"
db=$(server_folder "$db")
"$root/scripts/studio-db.sh" start "$db"
trap '"$root/scripts/studio-db.sh" stop "$db" || true' EXIT
export MYSQL_UNIX_PORT=$db/mysqld.sock

# The program's own start path revives the server when it is down: the
# settings name this start program.
cat >"$inst/bin/studio-db-start" <<START
#!/bin/sh
exec '$root/scripts/studio-db.sh' start '$db'
START
chmod 755 "$inst/bin/studio-db-start"

if [ -z "$(echo "SHOW DATABASES LIKE '$database'" | root_sql_in "$db")" ]; then
  echo "== first start: database $database, tables and owner profile"
  {
    echo "CREATE DATABASE $database CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;"
    echo "USE $database;"
    schema_sql resources/schema
    cat <<'SQL'
INSERT INTO signatur (keyword, keyval) VALUES
  ('Branche', 'Optiker'),
  ('Name', 'Optik Sonnenschein'),
  ('Straße', 'Lindenallee 12'),
  ('PLZ', '10115'),
  ('Ort', 'Berlin'),
  ('Neues', 'Neu eingetroffen: die Herbstkollektion. Fragen Sie uns nach Gleitsichtgläsern!'),
  ('Online-Bestellung', 'Ja'),
  ('Währung', 'EUR');
SQL
  } | root_sql_in "$db"
  rm -f "$db/demo-catalogue.done"
fi

if [ -z "$(echo "SHOW TABLES FROM $database LIKE 'produkt_suche'" | root_sql_in "$db")" ]; then
  # A database made by an older build: the frame search's table, its
  # triggers and its rows, from the catalogue as it is.
  echo "== the frame search's table"
  { echo "USE $database;"; cat resources/schema/produkt_suche.sql; } | root_sql_in "$db"
fi

if [ -z "$(echo "SELECT 1 FROM $database.signatur WHERE keyword='Online-Bestellung'" | root_sql_in "$db")" ]; then
  # A demo profile made by an older build: the shop takes orders, or the
  # closing page's "Bestätigen" never unlocks.
  echo "INSERT INTO $database.signatur (keyword, keyval) VALUES ('Online-Bestellung', 'Ja');" | root_sql_in "$db"
fi

if [ ! -f "$inst/bin/vexa.ini" ]; then
  echo "== settings file bin/vexa.ini"
  password=$(random_password)
  # The statement goes in on standard input, the password to vexa_pwd too.
  root_sql_in "$db" <<SQL
CREATE USER IF NOT EXISTS '$db_user'@'localhost';
ALTER USER '$db_user'@'localhost' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON \`$database\`.* TO '$db_user'@'localhost';
FLUSH PRIVILEGES;
SQL
  pwd_line=$(printf '%s\n' "$password" | "$build/tools/vexa_pwd")
  unset password
  photo_option=file
  if [ -n "${STUDIO_ACQUISITION:-}" ]; then photo_option=twain; fi
  (
    umask 077
    cat >"$inst/bin/vexa.ini.new" <<INI
; Settings of the studio made by ./studio.sh on its first start.
licensee = $licensee
host = localhost
database = $database
uid = $db_user
$pwd_line
photo_option = $photo_option
; The local server's start program: the program starts the server with it
; when the server does not answer.
server_path = $inst/bin
admin_name = studio-db-start
INI
    mv "$inst/bin/vexa.ini.new" "$inst/bin/vexa.ini"
  )
fi

# Whether the settings file sets one of the keys (a regular expression).
has_setting() { grep -Eiq "^ *($1) *=" "$inst/bin/vexa.ini"; }

if ! has_setting 'height_portrait|imageheight'; then
  # No portrait height (also in a file made by an older ./studio.sh): every
  # photo would be shown at its own size, a camera's 2048 rows far taller
  # than the page. The portrait page's picture is the screen height less 68
  # pixels (window frame, tab row, margins) high; the height written is 5 %
  # less, since a photo within 5 % of it is left as it is.
  if screen=$(xdotool getdisplaygeometry 2>/dev/null); then
    portrait_height=$(( ($(echo "$screen" | cut -d' ' -f2) - 68) * 95 / 100 ))
    echo "== portrait height $portrait_height in bin/vexa.ini"
    printf '%s\n' "; The height to which every portrait is scaled when it is loaded: it fits" \
      "; the portrait page on the screen of the start that wrote it." "height_portrait = $portrait_height" \
      >>"$inst/bin/vexa.ini"
  fi
fi

# The demo shop's prices, where the settings have none (the program's own
# defaults are no prices and 16 % VAT): the closing page shows a frame's
# selling price and adds it to the sum.
if ! has_setting with_price; then
  echo "== frame prices shown (with_price) in bin/vexa.ini"
  printf '%s\n' "; The frames' selling prices are shown and summed on the closing page." "with_price = true" \
    >>"$inst/bin/vexa.ini"
fi
if ! has_setting mwst; then
  echo "== VAT 19 % (mwst) in bin/vexa.ini"
  printf '%s\n' "; The VAT rate in per cent of prices and bookings." "mwst = 19" >>"$inst/bin/vexa.ini"
fi

if [ ! -f "$db/demo-catalogue.done" ]; then
  echo "== demo catalogue ($frames frames)"
  (cd "$inst/bin" && "$build/tools/demo_catalogue/demo_catalogue" --frames "$frames" --database "$database" \
     --schema "$root/resources/schema")
  touch "$db/demo-catalogue.done"
fi

echo "== the program"
status=0
(cd "$inst/bin" && ./morvek_studio) || status=$?
exit $status
