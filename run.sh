#!/usr/bin/env bash
# Installs what is missing, builds, starts the local servers and the terminal against them.
#
# The terminal's data folder (run-data/, or $QLNX_DATA) is seeded at every start with the two files that
# point it at marketsim, from the ports marketsim reports:
#   config/server_info.xml  the authentication server (marketsim's "auth")
#   config/sys_config.xml   the application's settings, the default account demo/demo123, the web service,
#                           the manual (marketsim's /help page) and the hot-block page (HOTBLOCKCFM, the shipped
#                           page "热门板块")
#   config/trade.xml        the trading gateway's key (marketsim draws it at its first start, trade.json)
# The files the installation ships (app/data/: the system formulas config/sys_index.xml, the login notice's
# templates, the code-index pages, the system pages and workspace of workspace/, the feature pictures of image/)
# are the terminal's own business: the build puts them beside the program (build/bin/shipped/) and the terminal
# copies in those the folder lacks and takes back a damaged one. marketsim writes config/user_blocks.xml, the
# shipped watch list (a demo default group of its catalogue), when the folder has none; a user's own list is
# copied from it at the first login.
# The relation lists marketsim writes into its own folder (relative_merchs.xml, hk_warrants.xml) are copied
# into config/ when missing.
# Everything else in
# the folder (saved accounts, the user's files) is left as it is, so running again is safe.
#
# QLNX_SIM_HOST (default 127.0.0.1) is the loopback address marketsim listens on: two people on one machine
# each run their own servers on the same ports at another address (QLNX_SIM_HOST=127.0.0.7 ./run.sh).
# QLNX_SIM_CLOCK (demo, wall or closed) is marketsim's market clock; by default the market is in session.
#
# QLNX_RECORDER=1 also records K-lines, quotes and ticks into a local database: a PostgreSQL cluster of the
# data folder (recorder-db/, kept between runs, made at the first such run with the tables of
# tools/recorder/schema.sql and a password drawn then and kept owner-only in recorder-db/password), and the
# terminal's "sqlconfig.xml" (owner-only) pointing at it. The server stops when the terminal ends. Without the
# variable no database starts, and a "sqlconfig.xml" that this script wrote is removed (never another).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup-deps.sh

build="${BUILD_DIR:-build}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$(nproc)"

data="${QLNX_DATA:-$PWD/run-data}"
mkdir -p "$data/config"

pids=()
recorder_stop=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  if ((${#recorder_stop[@]})); then "${recorder_stop[@]}" >/dev/null 2>&1 || true; fi
}
trap cleanup EXIT

# marketsim first: its port file tells where each server listens.
ports="$data/marketsim.ports"
rm -f "$ports"
host="${QLNX_SIM_HOST:-127.0.0.1}"
"$build/bin/marketsim" --data "$data/marketsim" --host "$host" --port-file "$ports" \
  --demo-blocks "$data/config/user_blocks.xml" ${QLNX_SIM_CLOCK:+--clock "$QLNX_SIM_CLOCK"} &
pids+=($!)
for _ in $(seq 1 300); do
  [[ -s "$ports" ]] && break
  if ! kill -0 "${pids[0]}" 2>/dev/null; then
    echo "run.sh: marketsim did not start (is another one running on $host port 8008?)" >&2
    exit 1
  fi
  sleep 0.1
done
[[ -s "$ports" ]] || { echo "run.sh: marketsim wrote no port file" >&2; exit 1; }
# The relation lists of marketsim's catalogue (A/H and A/B pairs, Hong Kong warrants), when the folder has none.
for relation in relative_merchs.xml hk_warrants.xml; do
  [[ -e "$data/config/$relation" ]] || cp "$data/marketsim/$relation" "$data/config/$relation"
done
port_of() { awk -v name="$1" '$1 == name { print $2 }' "$ports"; }
auth_port="$(port_of auth)"
web_port="$(port_of web)"
web_port="${web_port:-8081}"

# Written whole and moved into place, so the terminal never reads half a file.
seed() {
  local file="$1"
  cat >"$file.tmp"
  mv -f "$file.tmp" "$file"
}

seed "$data/config/server_info.xml" <<XML
<?xml version="1.0" encoding="utf-8" standalone="yes"?>
<XMLDATA version="1.0" app="tavrin" data="ServerInfo">
<ServerInfoQuote>
<Server ServerName="本地认证服务器" ServerIp="$host" ServerPort="$auth_port" ServerNetType="1"/>
</ServerInfoQuote>
<ServerInfoNews><Server ServerIp="http://$host:$web_port/news/"/></ServerInfoNews>
</XMLDATA>
XML

# The F10 web page of marketsim: f10_url of section info_address, set at every start; the file's other entries stay.
info_ini="$data/config/info_address.ini"
touch "$info_ini"
awk -v url="http://$host:$web_port/f10" '
  function put() { if (!done) { print "f10_url=" url; done = 1 } }
  /^\[/ { if (insec) put(); insec = ($0 ~ /^\[info_address\][[:space:]]*\r?$/) ; print; next }
  insec && /^[[:space:]]*f10_url[[:space:]]*=/ { put(); next }
  { print }
  END { if (insec) put(); else if (!done) { print "[info_address]"; put() } }
' "$info_ini" | seed "$info_ini"

# The About box names the program's version (the one its login reports) beside the environment.
program_version="1.0.0.1"
seed "$data/config/sys_config.xml" <<XML
<?xml version="1.0" encoding="utf-8" standalone="yes"?>
<XMLDATA version="1.0" app="tavrin" data="sys_config">
<APP appname="qlnx" cfmenu="1" promptnet="0" loginError="认证失败，请检查网络设置后重试"/>
<HOTBLOCKCFM>热门板块</HOTBLOCKCFM>
<WELCOMEWORD></WELCOMEWORD>
<ABOUTBOX str1="qlnx 行情交易终端" str2="版本 $program_version" str3="本地模拟环境" CopyRight="">
<Disclaimer DisclaimerTitle="免责声明">本终端连接本地模拟服务器 marketsim，行情、资讯与成交均为模拟数据，不构成任何投资建议。</Disclaimer>
</ABOUTBOX>
<LOGINPROMPT prompt=""/>
<CustomCfg defuser="demo" defpwd="demo123"/>
<WebService Ip="$host" Port="$web_port" Url="http://$host:$web_port/AccHandle.aspx"/>
<LOADHELP load_url="http://$host:$web_port/help"/>
<WNDSIZE on="0"/>
</XMLDATA>
XML

# The trading gateway's key (drawn by marketsim at its first start, kept in its trade.json) is a secret
# setting of the terminal: config/trade.xml, readable by its owner only, never printed.
trade_key="$(grep -o '"trade_key"[[:space:]]*:[[:space:]]*"[0-9A-Fa-f]\{16\}"' "$data/marketsim/trade.json" |
  grep -o '[0-9A-Fa-f]\{16\}"$' | tr -d '"')" || true
if [[ -n "$trade_key" ]]; then
  (umask 077; seed "$data/config/trade.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Trade TradeKey="$trade_key"/>
XML
  )
else
  echo "run.sh: no trade key in $data/marketsim/trade.json; the trading login will fail" >&2
fi

# The recorder's database (QLNX_RECORDER=1), see above.
recorder_db="$data/recorder-db"
recorder_note="$recorder_db/sqlconfig.written"
if [[ "${QLNX_RECORDER:-0}" == 1 ]]; then
  pg_bin="$(pg_config --bindir)"
  # initdb and the server refuse to run as root: then they run as the package's postgres user.
  as_server=()
  if [[ "$(id -u)" == 0 ]]; then as_server=(runuser -u postgres --); fi
  mkdir -p "$recorder_db"
  chmod 700 "$recorder_db"
  if [[ ! -s "$recorder_db/password" ]]; then
    (umask 077; od -An -N16 -tx1 /dev/urandom | tr -d ' \n' >"$recorder_db/password")
  fi
  recorder_password="$(cat "$recorder_db/password")"
  if ((${#as_server[@]})); then chown postgres: "$recorder_db"; fi
  if [[ ! -e "$recorder_db/data/PG_VERSION" ]]; then
    rm -rf "$recorder_db/data"
    pwfile="$recorder_db/initdb.pw"
    (umask 077; printf '%s\n' "$recorder_password" >"$pwfile")
    if ((${#as_server[@]})); then chown postgres: "$pwfile"; fi
    "${as_server[@]}" "$pg_bin/initdb" -D "$recorder_db/data" -U recorder --auth=scram-sha-256 \
      --pwfile="$pwfile" -E UTF8 --locale=C >"$recorder_db/initdb.log" 2>&1 ||
      { rm -f "$pwfile"; echo "run.sh: initdb failed, see $recorder_db/initdb.log" >&2; exit 1; }
    rm -f "$pwfile"
    rm -f "$recorder_db/port"
  fi
  # The port drawn at the first start is kept; another is drawn when it is taken.
  started=0
  for _ in 1 2 3 4 5 6 7 8; do
    [[ -s "$recorder_db/port" ]] || echo $((20000 + RANDOM % 40000)) >"$recorder_db/port"
    recorder_port="$(cat "$recorder_db/port")"
    if "${as_server[@]}" "$pg_bin/pg_ctl" start -w -t 60 -D "$recorder_db/data" -l "$recorder_db/server.log" \
      -o "-c port=$recorder_port -c listen_addresses=127.0.0.1 -c unix_socket_directories=''" >/dev/null; then
      started=1
      break
    fi
    grep -q "could not bind" "$recorder_db/server.log" 2>/dev/null || break
    rm -f "$recorder_db/port"
  done
  ((started)) || { echo "run.sh: the recorder's database did not start, see $recorder_db/server.log" >&2; exit 1; }
  recorder_stop=("${as_server[@]}" "$pg_bin/pg_ctl" stop -D "$recorder_db/data" -m fast -w)
  recorder_psql() {
    PGPASSWORD="$recorder_password" "$pg_bin/psql" -X -q -v ON_ERROR_STOP=1 -At -h 127.0.0.1 -p "$recorder_port" \
      -U recorder "$@"
  }
  if [[ "$(recorder_psql -d postgres -c "SELECT 1 FROM pg_database WHERE datname = 'qlnx_record'")" != 1 ]]; then
    recorder_psql -d postgres -c "CREATE DATABASE qlnx_record" &&
      recorder_psql -d qlnx_record -f tools/recorder/schema.sql ||
      { echo "run.sh: the recorder's tables could not be made" >&2; exit 1; }
  fi
  # A few busy merchandise of marketsim: the first Shanghai, Shenzhen and Hong Kong stocks of the shipped
  # watch list (marketsim lists the busiest first), else the Shanghai index.
  merchs="$(awk -F"'" '/<merch / { code = ""; market = ""
      for (i = 1; i < NF; i++) { if ($i ~ /code=$/) code = $(i + 1); if ($i ~ /market=$/) market = $(i + 1) }
      if ((market == 1 || market == 1001 || market == 2002) && !(market in seen)) {
        seen[market] = 1; printf "<M code=\"%s\" id=\"%s\"/>", code, market } }' \
    "$data/config/user_blocks.xml" 2>/dev/null || true)"
  [[ -n "$merchs" ]] || merchs='<M code="000001" id="0"/>'
  (umask 077; seed "$data/sqlconfig.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Config origin="run.sh">
<DataBase address="127.0.0.1" dbname="qlnx_record" dbport="$recorder_port" username="recorder" password="$recorder_password"/>
<Merchs>$merchs</Merchs>
<Circles><C value="1" reqtime="0"/><C value="5" reqtime="0"/><C value="1000" reqtime="0"/></Circles>
<MA><M value="5"/><M value="10"/><M value="20"/></MA>
</Config>
XML
  )
  unset recorder_password
  touch "$recorder_note"
  echo "run.sh: recording into the database qlnx_record on 127.0.0.1:$recorder_port (user recorder)" >&2
elif [[ -e "$recorder_note" ]]; then
  # Only the file this script wrote (its note, and the mark the terminal keeps when it rewrites the file).
  if [[ -e "$data/sqlconfig.xml" ]] && grep -q 'origin="run.sh"' "$data/sqlconfig.xml"; then
    rm -f "$data/sqlconfig.xml"
  fi
  rm -f "$recorder_note"
fi

# The web engine's sandbox cannot run for the super user (the control would only say the engine cannot
# start): as root the web pages run without it.
if [[ "$(id -u)" == 0 ]]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi

"$build/bin/qlnx" --data "$data" "$@"
