#!/usr/bin/env bash
# Checks that every relative link of the documentation leads somewhere: the
# file it names exists and, where it names a heading (`file.md#heading`),
# that file has the heading. Run by test.sh; names each broken link.
#
#   bash scripts/link-check.sh            README.md and docs/*.md
#   bash scripts/link-check.sh FILE...    only these Markdown files
#
# Links are the inline form, [text](target) and ![picture](target), with the
# target on one line; web and mail addresses are not followed. A heading's
# anchor is formed as the repository's web pages form it: lower case, ASCII
# punctuation other than - and _ dropped, spaces made hyphens, and -1, -2,
# ... added to a heading that repeats an earlier one.
set -euo pipefail

if [ $# -gt 0 ]; then
  documents=()
  for document in "$@"; do
    documents+=("$(realpath -- "$document")")
  done
else
  cd "$(dirname "$0")/.."
  documents=(README.md docs/*.md)
fi

# Prints the anchor of every heading of a Markdown file, one a line, leaving
# out lines inside fenced code blocks.
anchors_of() {
  awk '
    /^(```|~~~)/ { fenced = !fenced; next }
    fenced || !/^#+[ \t]/ { next }
    {
      heading = $0
      sub(/^#+[ \t]+/, "", heading)
      sub(/[ \t#]+$/, "", heading)
      heading = tolower(heading)
      gsub(/[!-,.\/:-@[-^`{-~]/, "", heading)
      gsub(/ /, "-", heading)
      anchor = heading
      if (heading in seen) anchor = heading "-" seen[heading]
      seen[heading]++
      print anchor
    }' "$1"
}

# Prints every link target of a Markdown file outside fenced code blocks,
# one a line.
links_of() {
  awk '
    /^(```|~~~)/ { fenced = !fenced; next }
    fenced { next }
    {
      line = $0
      while (match(line, /\]\([^) \t]+\)/)) {
        print substr(line, RSTART + 2, RLENGTH - 3)
        line = substr(line, RSTART + RLENGTH)
      }
    }' "$1"
}

broken=0
checked=0
for document in "${documents[@]}"; do
  folder=$(dirname "$document")
  while IFS= read -r target; do
    case "$target" in
      http://* | https://* | mailto:*) continue ;;
    esac
    checked=$((checked + 1))
    path=${target%%#*}
    anchor=""
    [ "$path" != "$target" ] && anchor=${target#*#}
    if [ -n "$path" ]; then
      file="$folder/$path"
    else
      file=$document
    fi
    if [ ! -e "$file" ]; then
      echo "$document: the link ($target) leads to $file, which does not exist" >&2
      broken=$((broken + 1))
    elif [ -n "$anchor" ] && ! anchors_of "$file" | grep -qxF -- "$anchor"; then
      echo "$document: the link ($target) names a heading that $file does not have" >&2
      broken=$((broken + 1))
    fi
  done < <(links_of "$document")
done

if [ "$broken" -gt 0 ]; then
  echo "$broken of $checked links of the documentation lead nowhere." >&2
  exit 1
fi
echo "links: $checked links of ${#documents[@]} documents lead where they say"
