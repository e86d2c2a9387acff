#!/usr/bin/env bash
# Installs what is missing, builds, starts the local servers and the terminal against them.
#
# The terminal's data folder (run-data/, or $QLNX_DATA) is seeded at every start with the two files that
# point it at marketsim, from the ports marketsim reports:
#   config/server_info.xml  the authentication server (marketsim's "auth")
#   config/sys_config.xml   the application's settings, the default account demo/demo123, the web service and
#                           the hot-block page (HOTBLOCKCFM, the shipped page "热门板块")
#   config/trade.xml        the trading gateway's key (marketsim draws it at its first start, trade.json)
# config/sys_index.xml, the shipped system formulas, the login notice's templates (config/notifyfiletemp_*.rtf),
# and the system pages of workspace/ are copied in when the
# folder has none of them, and marketsim writes config/user_blocks.xml, the shipped watch list (a demo default
# group of its catalogue), when the folder has none; a user's own list is copied from it at the first login.
# The relation lists marketsim writes into its own folder (relative_merchs.xml, hk_warrants.xml) are copied
# into config/ when missing.
# Everything else in
# the folder (saved accounts, the user's files) is left as it is, so running again is safe.
#
# QLNX_SIM_HOST (default 127.0.0.1) is the loopback address marketsim listens on: two people on one machine
# each run their own servers on the same ports at another address (QLNX_SIM_HOST=127.0.0.7 ./run.sh).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup-deps.sh

build="${BUILD_DIR:-build}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$(nproc)"

data="${QLNX_DATA:-$PWD/run-data}"
mkdir -p "$data/config"
# The system formulas (indicators, screening, trading systems and the trend signals' hidden formula), once:
# the terminal rewrites the file itself afterwards.
[[ -e "$data/config/sys_index.xml" ]] || cp app/data/sys_index.xml "$data/config/sys_index.xml"
# The login notice's templates, each only while the folder has none of its name.
# The code-index view's home pages likewise.
for shipped in app/data/notifyfiletemp_ch.rtf app/data/notifyfiletemp_zh.rtf app/data/CodeIndex_ch.txt \
  app/data/CodeIndex_zh.txt; do
  [[ -e "$data/config/$(basename "$shipped")" ]] || cp "$shipped" "$data/config/"
done
# The shipped system pages and workspaces, each only while the folder has no file of its name: the user's
# changes go to the user's own folder, and a file put here by hand is never overwritten.
mkdir -p "$data/workspace"
for shipped in app/data/workspace/*; do
  [[ -e "$data/workspace/$(basename "$shipped")" ]] || cp "$shipped" "$data/workspace/"
done
# The feature buttons' pictures (tools/feature-pictures draws them), the same way.
mkdir -p "$data/image"
for shipped in app/data/image/*.png; do
  [[ -e "$data/image/$(basename "$shipped")" ]] || cp "$shipped" "$data/image/"
done

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

# marketsim first: its port file tells where each server listens.
ports="$data/marketsim.ports"
rm -f "$ports"
host="${QLNX_SIM_HOST:-127.0.0.1}"
"$build/bin/marketsim" --data "$data/marketsim" --host "$host" --port-file "$ports" \
  --demo-blocks "$data/config/user_blocks.xml" &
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

seed "$data/config/sys_config.xml" <<XML
<?xml version="1.0" encoding="utf-8" standalone="yes"?>
<XMLDATA version="1.0" app="tavrin" data="sys_config">
<APP appname="qlnx" cfmenu="1" promptnet="0" loginError="认证失败，请检查网络设置后重试"/>
<HOTBLOCKCFM>热门板块</HOTBLOCKCFM>
<WELCOMEWORD></WELCOMEWORD>
<ABOUTBOX str1="qlnx 行情交易终端" str2="本地模拟环境" str3="" CopyRight="">
<Disclaimer DisclaimerTitle="免责声明">本终端连接本地模拟服务器 marketsim，行情、资讯与成交均为模拟数据，不构成任何投资建议。</Disclaimer>
</ABOUTBOX>
<LOGINPROMPT prompt=""/>
<CustomCfg defuser="demo" defpwd="demo123"/>
<WebService Ip="$host" Port="$web_port" Url="http://$host:$web_port/AccHandle.aspx"/>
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

"$build/bin/qlnx" --data "$data" "$@"
