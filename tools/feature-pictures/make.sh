#!/bin/bash
# Draws the feature-button pictures of the data folder's image folder (app/data/image/<name>.png): a small
# coloured mark and the feature's name, 18 pixels high, on a transparent ground. Run it again after a
# change here and commit the pictures; the program only reads them.
#
# Needs ImageMagick's convert and a CJK font (fonts-wqy-microhei).
set -euo pipefail
cd "$(dirname "$0")/../.."
out=app/data/image
mkdir -p "$out"
convert=/usr/bin/convert
font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc

# name | mark colour | mark: up, down, split, bolt, bars, flow, star, scan, fire, list, rise
while IFS='|' read -r name colour mark; do
  [[ -z "$name" ]] && continue
  case "$mark" in
    up)    draw="polygon 2,15 8,3 14,15" ;;
    down)  draw="polygon 2,3 14,3 8,15" ;;
    split) draw="rectangle 2,3 7,15 rectangle 9,3 14,15" ;;
    bolt)  draw="polygon 9,1 3,10 8,10 6,17 13,7 8,7" ;;
    bars)  draw="rectangle 2,10 5,16 rectangle 7,6 10,16 rectangle 12,2 15,16" ;;
    flow)  draw="ellipse 8,9 6,6 0,360" ;;
    star)  draw="polygon 8,1 10,6 15,6 11,10 13,16 8,12 3,16 5,10 1,6 6,6" ;;
    scan)  draw="circle 7,7 7,12 line 10,11 15,16" ;;
    fire)  draw="polygon 8,1 13,8 12,15 4,15 3,8 6,10" ;;
    list)  draw="rectangle 2,2 14,5 rectangle 2,7 14,10 rectangle 2,12 14,15" ;;
    rise)  draw="polyline 1,15 6,9 9,12 15,3" ;;
  esac
  "$convert" -size 76x18 xc:none \
    -fill "$colour" -stroke "$colour" -strokewidth 1 -draw "$draw" \
    -font "$font" -pointsize 13 -fill '#1E3C78' -stroke none -annotate +19+14 "$name" \
    -define png:exclude-chunks=date,time -strip "PNG32:$out/$name.png"
done <<'LIST'
大盘抄底|#D03030|up
大盘逃顶|#20A040|down
牛熊分界|#3060E0|split
短线操盘|#E8A010|bolt
中线操盘|#7050C0|bars
资金流向|#2090B0|flow
一箭三雕|#D06020|star
动态选股|#3070C0|scan
热点掘金|#E04020|fire
大单排行|#505A70|list
热门强势|#C02060|rise
LIST
