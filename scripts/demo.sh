#!/usr/bin/env bash
# The main job of `make demo`: write the sample animation title file with the system's own
# writer, then let the importer host list it and fetch all its frames through the plug-in.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=build/release
out=demo-out
rm -rf "$out"
mkdir -p "$out"
"$tree/hosts/title_writer" "$out/sample.acg" > /dev/null
echo "sample title: $out/sample.acg"
"$tree/hosts/importer_host" info "$out/sample.acg" | tee "$out/info.txt"
frames=$(awk '$1 == "frames" { print $2 }' "$out/info.txt")
if [ -z "$frames" ] || [ "$frames" -lt 1 ]; then
    echo "the sample title has no frames" >&2
    exit 2
fi
last=$((frames - 1))
"$tree/hosts/importer_host" render "$out/sample.acg" --from 0 --to "$last" --out "$out/frames"
printf 'frames: %s/frames/frame_00000.tga to frame_%05d.tga (720 x 576, 32-bit TGA with alpha)\n' "$out" "$last"
# The same title played on the simulated titling card: its wipe-in, hold and wipe-out, with
# what was on air at each vertical blank that changed it.
"$tree/hosts/card_host" play "$out/sample.acg" --out "$out/card"
printf 'card: %s/card/field_NNNNNN.tga (720 x 576, 24-bit TGA, one per vertical blank that changed the picture)\n' "$out"

# One sample of each moving screen kind, written the same way; every tenth frame and the last
# one fetched through the plug-in into demo-out/KIND/.
for kind in roll crawl lyrics karaoke; do
    "$tree/hosts/title_writer" "$out/$kind.acg" --kind "$kind" > /dev/null
    "$tree/hosts/importer_host" info "$out/$kind.acg" > "$out/$kind-info.txt"
    frames=$(awk '$1 == "frames" { print $2 }' "$out/$kind-info.txt")
    if [ -z "$frames" ] || [ "$frames" -lt 1 ]; then
        echo "the $kind sample has no frames" >&2
        exit 2
    fi
    last=$((frames - 1))
    for n in $(seq 0 10 "$last") "$last"; do
        "$tree/hosts/importer_host" render "$out/$kind.acg" --from "$n" --to "$n" --out "$out/$kind" > /dev/null
    done
    printf '%s: %s/%s.acg, %s frames; every tenth and the last in %s/%s/frame_NNNNN.tga\n' \
        "$kind" "$out" "$kind" "$frames" "$out" "$kind"
    # rolls, crawls and lyric lines also play on the simulated card
    if [ "$kind" != karaoke ]; then
        "$tree/hosts/card_host" play "$out/$kind.acg" --out "$out/$kind-card" > /dev/null
        printf '%s on the card: %s/%s-card/field_NNNNNN.tga\n' "$kind" "$out" "$kind"
    fi
done
