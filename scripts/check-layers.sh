#!/usr/bin/env bash
# Lists every include in src/ that reaches a layer above the including file's own, and every
# include of a widget header from the window-free parts. Exits non-zero when it finds one.
# The build refuses such includes too (each layer sees only the folders below it); this check
# names them all at once and also covers headers no source includes yet.
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(core language codegen codeimport platform texts elements documents shell output app)
core_layers=(core language codegen codeimport)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

# Parts that depend on no widget: the file format, text measuring, metafile records, the
# profile file and the code page.
pure_files=(src/core/* src/texts/textmeasure.* src/output/metafilewriter.*
            src/shell/profilefile.* src/platform/colorvalue.*)
widget_headers='Q(Widget|Dialog|MainWindow|Mdi|GraphicsItem|GraphicsObject|GraphicsScene|GraphicsView|Application|Label|PushButton|ToolButton|Menu|Action|Printer)\b|QtWidgets'

status=0
while IFS= read -r line; do
    file=${line%%:*}
    rest=${line#*:}
    lineno=${rest%%:*}
    target=$(sed -E 's/.*#include "([a-z]+)\/.*/\1/' <<<"$rest")
    own=$(cut -d/ -f2 <<<"$file")
    [ -n "${rank[$target]:-}" ] && [ -n "${rank[$own]:-}" ] || continue
    if (( rank[$target] > rank[$own] )); then
        echo "$file:$lineno: $own includes $target, a layer above it"
        status=1
    fi
done < <(grep -rnE '^#include "[a-z]+/' src --include='*.h' --include='*.cpp')

for f in "${pure_files[@]}"; do
    [ -f "$f" ] || continue
    if grep -nE "^#include <($widget_headers)" "$f" | sed "s#^#$f:#" | grep .; then
        echo "$f: a window-free part includes a widget header"
        status=1
    fi
done

# The core layers link Qt Core alone: every Qt header they include must be one of Qt Core's.
qtcore=$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)/QtCore
for layer in "${core_layers[@]}"; do
    [ -d "src/$layer" ] || continue
    while IFS= read -r line; do
        file=${line%%:*}
        header=$(sed -E 's/.*#include <(Q[A-Za-z]*|Qt[A-Za-z]*\/[A-Za-z]+)>.*/\1/' <<<"$line")
        [ -e "$qtcore/$header" ] || [ -e "$qtcore/../$header" ] && continue
        echo "$file: the core layer $layer includes <$header>, which is not part of Qt Core"
        status=1
    done < <(grep -rnE '^#include <Q' "src/$layer" --include='*.h' --include='*.cpp')
done

# Chains change in one place: only src/elements/elementchain.cpp assigns a chain link.
chain_owner=src/elements/elementchain.cpp
while IFS= read -r line; do
    file=${line%%:*}
    [ "$file" = "$chain_owner" ] && continue
    # The members' declarations with their empty defaults.
    grep -qE '^[^:]*:[0-9]+:\s*OT_STGR[A-Z]+\* (Next|FirstBranch) = nullptr;' <<<"$line" && continue
    echo "$line: a chain link assigned outside $chain_owner"
    status=1
done < <(grep -rnE '(^|[^A-Za-z0-9_])(Next|FirstBranch)\s*=([^=]|$)' src fuzz bench --include='*.h' --include='*.cpp')

# The output layer reaches the main window through OutputHost only.
if grep -rnE '^#include "shell/mainwindow[a-z]*\.h"' src/output; then
    echo "src/output: the output layer includes the main window; it reaches it through OutputHost"
    status=1
fi

[ $status -eq 0 ] && echo "Layers: every include runs downward; chains change in one place."
exit $status
