#!/usr/bin/env bash
# Makes the program's own pictures (ImageMagick) and event sounds (sox, with
# its mp3 format) in this folder. The results are committed, so a build needs
# neither tool; run this again only to change them.
set -euo pipefail
cd "$(dirname "$0")"
export LC_ALL=C
# Same bytes at each run: no dates or random seeds in the files.
IM=(-define tiff:timestamp=false +set date:create +set date:modify -strip)

# Paper backdrop of the chart canvases: warm paper with a faint grain.
convert -size 400x300 -seed 7 plasma:'#f6eedb'-'#efe3c6' -blur 0x2 \
  -fill '#e8dcbd' -colorize 15 -colors 24 "${IM[@]}" -compress lzw Papier_hell.tif

# Piggy-bank icon of the account window and of the sheets, on white (white is
# drawn as transparent).
convert -size 55x53 xc:white \
  -fill '#f3a6b8' -stroke '#b0506a' -strokewidth 1.5 \
  -draw 'ellipse 27,29 20,14 0,360' \
  -draw 'polygon 14,19 17,9 23,17' \
  -draw 'rectangle 14,38 19,47' -draw 'rectangle 33,38 38,47' \
  -draw 'ellipse 47,29 5,6 0,360' \
  -fill '#b0506a' -stroke none \
  -draw 'circle 46,27 46.8,27' -draw 'circle 48.5,31 49.3,31' \
  -draw 'circle 18,24 19.2,24' \
  -fill '#7a2a40' -draw 'roundrectangle 21,15 33,17 1,1' \
  -fill '#e8b923' -stroke '#9c7a10' -strokewidth 1 -draw 'ellipse 27,8 5,5 0,360' \
  -fill none -stroke '#b0506a' -strokewidth 1.2 -draw 'arc 3,24 9,32 90,300' \
  "${IM[@]}" Piggy_small.gif

# The program's icon for the desktop (its menus and launchers): the piggy
# bank above, drawn again as a scalable picture on a transparent ground, and
# that picture at the sizes of the icon theme.
mkdir -p icone
cat > icone/tresoria.svg <<'SVG'
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0.5 -2 54 54">
  <g fill="#f3a6b8" stroke="#b0506a" stroke-width="1.5">
    <ellipse cx="27" cy="29" rx="20" ry="14"/>
    <polygon points="14,19 17,9 23,17"/>
    <rect x="14" y="38" width="5" height="9"/>
    <rect x="33" y="38" width="5" height="9"/>
    <ellipse cx="47" cy="29" rx="5" ry="6"/>
  </g>
  <g fill="#b0506a" stroke="none">
    <circle cx="46" cy="27" r="0.8"/>
    <circle cx="48.5" cy="31" r="0.8"/>
    <circle cx="18" cy="24" r="1.2"/>
  </g>
  <rect x="21" y="15" width="12" height="2" rx="1" fill="#7a2a40" stroke="none"/>
  <circle cx="27" cy="8" r="5" fill="#e8b923" stroke="#9c7a10" stroke-width="1"/>
  <path d="M 6 32 A 3 4 0 1 1 7.5 24.54" fill="none" stroke="#b0506a" stroke-width="1.2"/>
</svg>
SVG
for taille in 16 32 48 256; do
  convert -background none -density 384 icone/tresoria.svg -resize "${taille}x${taille}" \
    "${IM[@]}" "png32:icone/tresoria-${taille}.png"
done

# About window backdrop, 400 x 300: deep blue night above (yellow and green
# texts), light band at the foot (black texts), a ledger's ruled lines.
convert -size 400x230 gradient:'#0b1d3a'-'#27508f' \
  \( -size 400x70 gradient:'#c9d6ea'-'#eef2f8' \) -append \
  -stroke '#3a66a8' -strokewidth 1 \
  -draw 'line 20,60 380,60' -draw 'line 20,75 290,75' -draw 'line 20,90 290,90' \
  -draw 'line 20,105 290,105' -draw 'line 20,120 290,120' \
  -stroke none -fill '#ffd84a' -font DejaVu-Sans-Bold -pointsize 34 \
  -annotate +20+48 'Tresoria' \
  -fill '#9fc0ff' -font DejaVu-Sans -pointsize 12 -annotate +24+132 'Comptes personnels' \
  -quality 90 "${IM[@]}" TRS-Info2.jpg

# Grip of the statistics and budget splitters: a narrow bar with ridges.
convert -size 8x60 gradient:'#d9d9d9'-'#b5b5b5' \
  -stroke '#8a8a8a' -draw 'line 2,20 5,20' -draw 'line 2,25 5,25' -draw 'line 2,30 5,30' \
  -draw 'line 2,35 5,35' -draw 'line 2,40 5,40' -quality 92 "${IM[@]}" poignee.jpg

# Fourteen event sounds, each a distinct tone or chirp under a second.
son() { # name, then sox synth and effect arguments
  local nom=$1; shift
  sox -R -n -r 44100 -c 1 -C 128 "$nom.mp3" "$@"
}
son Basso     synth 0.45 square 98 synth 0.45 sine amod 6 gain -8 lowpass 900 fade 0 0.45 0.25
son Blow      synth 0.5 pinknoise bandpass 700 300h fade q 0.1 0.5 0.3 gain -2
son Bottle    synth 0.35 sine 520 tremolo 18 60 fade 0 0.35 0.2 gain -4
son Frog      synth 0.3 sawtooth 180-120 gain -10 lowpass 1200 tremolo 25 80 fade 0 0.3 0.05
son Funk      synth 0.3 square 220-180 gain -10 lowpass 1500 fade 0 0.3 0.12
son Glass     synth 0.8 sine 1760 synth 0.8 sine mix 2637 fade 0 0.8 0.75 gain -6
son Hero      synth 0.7 sine 523-1047 fade 0 0.7 0.3 gain -5
son Morse     synth 0.08 sine 880 pad 0 0.06 repeat 2 fade 0 0.42 0.02 gain -5
son Ping      synth 0.6 sine 1318 fade 0 0.6 0.55 gain -5
son Pop       synth 0.12 sine 300-80 fade 0 0.12 0.08 gain -2
son Purr      synth 0.6 brownnoise tremolo 28 90 lowpass 400 fade 0.05 0.6 0.2 gain 0
son Sosumi    synth 0.18 sine 988 : synth 0.3 sine 740 fade 0 0.3 0.25 gain -5
son Submarine synth 0.9 sine 330 synth 0.9 sine mix 660 tremolo 4 40 fade 0.05 0.9 0.5 gain -6
son Tink      synth 0.15 sine 3136 fade 0 0.15 0.13 gain -6

ls -l Papier_hell.tif Piggy_small.gif TRS-Info2.jpg poignee.jpg icone/* ./*.mp3
