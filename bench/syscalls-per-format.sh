#!/usr/bin/env bash
# System calls that quillfen-export spends per file, by format: each sample file is linked
# COPIES times in a link file, the tool's calls are counted with strace -c, the calls of a
# run over an empty list are taken off, and the rest is divided by the number of files.
# The second column is the part of them that hands records from the reader threads to the
# writing one (futex): no request of a file server, but a call all the same.
#
#   bench/syscalls-per-format.sh [path/to/quillfen-export] [copies]
#
# Needs perf (linux-perf, as root) or else strace. Samples: the test fixtures, and two
# generated GIFs with many records before their first image (an animated GIF's comments, a
# flood of extension blocks).
set -euo pipefail
tool=${1:-build/bin/quillfen-export}
copies=${2:-200}
here=$(cd "$(dirname "$0")/.." && pwd)
data=$here/tests/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import struct, sys
def gif(path, records, subblocks):
    out = bytearray(b'GIF89a' + struct.pack('<HHBBB', 10, 6, 0, 0, 0))
    out += (b'\x21\xfe' + b'\x01x' * subblocks + b'\x00') * records
    out += b'\x2c' + struct.pack('<HHHHB', 0, 0, 10, 6, 0x80) + b'\x00\x00\x00\xff\xff\xff'
    out += b'\x02\x02\x44\x01\x00\x3b'
    open(path, 'wb').write(out)
gif(sys.argv[1] + '/comments-10k.gif', 1, 10000)
gif(sys.argv[1] + '/records-10k.gif', 10000, 1)
PY

calls() {   # the total of system calls and of futex calls for one run over the link file $1
    # Every column, so that each file's reader runs. perf counts at the kernel's
    # tracepoints without slowing the threads; strace stops each thread at every call,
    # which changes how often the threads wait for one another.
    if perf stat -e raw_syscalls:sys_enter true > /dev/null 2>&1; then
        perf stat -x, -e raw_syscalls:sys_enter,syscalls:sys_enter_futex -o "$work/perf.txt" \
            "$tool" --links "$1" > /dev/null 2>&1 || true
        awk -F, '$3 == "raw_syscalls:sys_enter" { total = $1 } $3 == "syscalls:sys_enter_futex" { futex = $1 }
                 END { print total + 0, futex + 0 }' "$work/perf.txt"
        return
    fi
    strace -f -c -o "$work/strace.txt" "$tool" --links "$1" >/dev/null 2>&1 || true
    awk '$NF == "total" { total = $(NF-2) } $NF == "futex" { futex = $4 } END { print total + 0, futex + 0 }' "$work/strace.txt"
}
links() {   # a link file naming $1 $copies times (empty: no links)
    { echo header; if [ -n "$1" ]; then for ((i = 0; i < copies; ++i)); do echo "$1"; done; fi; } > "$work/links.txt"
    echo "$work/links.txt"
}

read -r base base_futex <<< "$(calls "$(links "")")"
printf '%-28s %10s %10s\n' "sample" "calls/file" "futex"
for sample in documents/lo-writer.doc documents/lo-calc.xls documents/lo-impress.ppt documents/big-sectors.ppt \
              images/jpeg-exif.jpg images/jpeg-640x480.jpg images/tiff-3pages.tif images/tiff-jpeg-rgb.tif \
              images/gif-8bit.gif images/gif-local-table.gif images/bmp-24bit-topdown.bmp images/pcx-8bit.pcx \
              images/dcx-3pages.dcx "$work/comments-10k.gif" "$work/records-10k.gif" \
              images/png-exif.png images/png-rgb-96dpi.png images/webp-lossy.webp images/webp-extended-exif.webp \
              images/webp-animated.webp images/heif/heic-exif.heic images/heif/avif-8bit.avif; do
    path=$sample
    [ -e "$path" ] || path=$data/$sample
    read -r total futex <<< "$(calls "$(links "$path")")"
    printf '%-28s %10.1f %10.1f\n' "$(basename "$sample")" "$(echo "($total - $base) / $copies" | bc -l)" \
        "$(echo "($futex - $base_futex) / $copies" | bc -l)"
done
