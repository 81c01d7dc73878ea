#!/usr/bin/env bash
# The layering rules of the sources, checked on their #include lines:
#  1. engine files (everything under src/ outside a gui/ folder, but for the window
#     program in src/app/) include nothing from a gui/ folder and no widget header;
#  2. files in src/core/ include no Qt header outside QtCore and no project header
#     outside core/;
#  3. only src/app/gui/FrmMain.cpp, the composition root, includes a handler header (besides
#     the handler's own .cpp). A handler is a header under src/*/gui/ whose class takes
#     FrmMainUi&, apart from the main window's own parts, or one named in HANDLERS below;
#  4. nothing outside src/app/ includes a header from app/: the program and its main window
#     sit on top, and no arrow points up to them.
# Every breach is printed as file:line: reason, and the script fails when there is one.
#
# Usage: check-source-rules.sh <src folder> [QtCore header folder] [QtWidgets header folder]
# Without the Qt folders, Qt headers are told apart by a short built-in list.
set -u
export LC_ALL=C

src=${1:?usage: check-source-rules.sh <src folder> [QtCore headers] [QtWidgets headers]}
src=${src%/}
core_dir=${2:-}
widgets_dir=${3:-}

# Handlers named outright, so that the rule holds before their constructors settle.
HANDLERS=(
  search/gui/SearchRun.h
  search/gui/SearchCriteria.h
  export/gui/ExportCommand.h
)
# Parts of the main window that take FrmMainUi& without being handlers, and the parts
# that runs share (the page loader serves the search and the link-list review).
NOT_HANDLERS=(
  app/gui/FrmMain.h
  search/gui/CriteriaRequest.h
  shell/gui/FrmMainUi.h
  shell/gui/FrmMainLayout.h
  shell/gui/PageLoader.h
  shell/gui/RunScope.h
)
# The one file that includes the handlers and links them to each other.
WIRING=app/gui/FrmMain.cpp

FALLBACK_WIDGETS=" QtWidgets QWidget QApplication QDialog QMainWindow QLabel QPushButton QMessageBox
  QFileDialog QComboBox QLineEdit QListWidget QTreeView QTableView QHeaderView QProgressBar
  QCheckBox QRadioButton QMenu QMenuBar QAction QStyle QFrame QLayout QVBoxLayout QHBoxLayout
  QGridLayout QScrollArea QSplitter QStatusBar QToolButton QAbstractItemView "

is_widget_header() {   # $1: the name between < and >
  local name=$1
  case $name in QtWidgets|QtWidgets/*) return 0 ;; Qt*/*) return 1 ;; esac
  if [ -n "$widgets_dir" ]; then
    [ -f "$widgets_dir/$name" ]
  else
    [[ " ${FALLBACK_WIDGETS//$'\n'/ } " == *" $name "* ]]
  fi
}

is_qt_header() {
  [[ $1 =~ ^Qt[A-Za-z]*(/|$) || $1 =~ ^Q[A-Z][A-Za-z0-9]*$ || $1 =~ ^q[a-z0-9_]+\.h$ ]]
}

is_core_qt_header() {
  local name=$1
  case $name in QtCore|QtCore/*) return 0 ;; Qt*/*) return 1 ;; esac
  if [ -n "$core_dir" ]; then
    [ -f "$core_dir/$name" ]
  else
    ! is_widget_header "$name" && [[ ! $name =~ ^Qt(Gui|Widgets|Test|Network|Svg)$ ]]
  fi
}

declare -A handler=()
for h in "${HANDLERS[@]}"; do handler[$h]=1; done
while IFS= read -r header; do
  rel=${header#"$src"/}
  handler[$rel]=1
done < <(grep -lE 'FrmMainUi[[:space:]]*&' "$src"/*/gui/*.h 2>/dev/null)
for h in "${NOT_HANDLERS[@]}"; do unset "handler[$h]"; done

findings=()
report() { findings+=("$1:$2: $3"); }

while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  text=${rest#*:}
  rel=${file#"$src"/}
  [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]+)[\"\>] ]] || continue
  quoted=0; [ "${BASH_REMATCH[1]}" = '"' ] && quoted=1
  target=${BASH_REMATCH[2]}
  # A header named beside the including file ("X.h", "../gui/X.h") is named from src/.
  if [ $quoted -eq 1 ] && [ -f "${file%/*}/$target" ]; then
    target=$(realpath -m --relative-to="$src" "${file%/*}/$target")
  fi

  in_gui=0; [[ /$rel == */gui/* ]] && in_gui=1
  program=0; [[ $rel == app/* ]] && program=1

  if [ $in_gui -eq 0 ] && [ $program -eq 0 ]; then
    if [ $quoted -eq 1 ] && [[ /$target == */gui/* ]]; then
      report "$file" "$line" "engine file includes a window header \"$target\""
    elif [ $quoted -eq 0 ] && is_widget_header "$target"; then
      report "$file" "$line" "engine file includes the widget header <$target>"
    fi
  fi

  if [[ $rel == core/* ]]; then
    if [ $quoted -eq 1 ] && [[ $target == */* && $target != core/* ]]; then
      report "$file" "$line" "core file includes \"$target\" from outside core/"
    elif [ $quoted -eq 0 ] && is_qt_header "$target" && ! is_core_qt_header "$target"; then
      report "$file" "$line" "core file includes <$target>, which is not a QtCore header"
    fi
  fi

  if [ $program -eq 0 ] && [ $quoted -eq 1 ] && [[ $target == app/* ]]; then
    report "$file" "$line" "only files in app/ include \"$target\" from app/"
  fi

  if [ $quoted -eq 1 ] && [ -n "${handler[$target]:-}" ] && [ "$rel" != "$WIRING" ] \
     && [ "${rel%.cpp}" != "${target%.h}" ]; then
    report "$file" "$line" "only $WIRING includes the handler header \"$target\""
  fi
done < <(grep -rnE --include='*.h' --include='*.cpp' --include='*.h.in' \
           '^[[:space:]]*#[[:space:]]*include' "$src")

if [ ${#findings[@]} -gt 0 ]; then
  printf '%s\n' "${findings[@]}" | sort -t: -k1,1 -k2,2n
  exit 1
fi
echo "source rules hold"
