#!/usr/bin/env bash
# The set-up's choice of Node.js on machines without one, with a newer one and with
# Debian's Node but no npm: scripts/setup runs against stand-ins for dpkg-query, apt-get
# and the Node tools, in a copy of the scripts with no other packages missing.
#   setup_node.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# One machine: tools in $work/<case>/bin, the apt-get log in $work/<case>/apt.log.
# $2: "none", "nodesource" (Node with its npm) or "debian-no-npm".
run_case() {
    local name=$1 node=$2 root=$work/$1
    mkdir -p "$root/tree/scripts/setup.d" "$root/bin" "$root/usr"
    cp "$source_dir/scripts/setup" "$root/tree/scripts/"
    printf 'build-essential\n' >"$root/tree/scripts/packages.txt"
    # The few real tools the script uses; node and npm are not among them.
    for t in bash env grep cut cmp cp id dirname cat tee mkdir chmod; do
        ln -s "$(command -v "$t")" "$root/bin/$t"
    done
    cat >"$root/bin/dpkg-query" <<STUB
#!/usr/bin/env bash
# -W: every listed package is installed; nodejs gives the version of the case.
if [ "\$1" = -S ]; then
    case "$node" in debian-no-npm) echo "nodejs: \$2" ;; *) exit 1 ;; esac
    exit 0
fi
pkg=\${@: -1}
if [ "\$pkg" = nodejs ]; then
    case "$node" in nodesource) printf '20.0.0-1nodesource1' ;; debian-no-npm) printf '18.19.0+dfsg-6' ;; *) exit 1 ;; esac
    exit 0
fi
printf 'install ok installed'
STUB
    cat >"$root/bin/apt-get" <<STUB
#!/usr/bin/env bash
echo "\$*" >>"$root/apt.log"
# Installing nodejs or npm puts the program on the path.
for a in "\$@"; do
    case "\$a" in
    nodejs) printf '#!/bin/sh\nexit 0\n' >"$root/usr/node" && chmod +x "$root/usr/node" ;;
    npm) printf '#!/bin/sh\nexit 0\n' >"$root/usr/npm" && chmod +x "$root/usr/npm" ;;
    esac
done
STUB
    printf '#!/usr/bin/env bash\n"$@"\n' >"$root/bin/sudo"
    chmod +x "$root/bin/"*
    case "$node" in
    nodesource)
        printf '#!/bin/sh\nexit 0\n' >"$root/usr/node"
        printf '#!/bin/sh\nexit 0\n' >"$root/usr/npm"
        ;;
    debian-no-npm) printf '#!/bin/sh\nexit 0\n' >"$root/usr/node" ;;
    esac
    chmod +x "$root/usr/"* 2>/dev/null || true
    set +e
    PATH="$root/bin:$root/usr" "$root/bin/bash" "$root/tree/scripts/setup" >"$root/out.log" 2>&1
    echo $? >"$root/rc"
    set -e
}

expect() {
    local name=$1 rc=$2 installed=$3
    local got_rc got_installed
    got_rc=$(cat "$work/$name/rc")
    got_installed=$({ grep '^install' "$work/$name/apt.log" 2>/dev/null || true; } |
        tr ' ' '\n' | { grep -xE 'nodejs|npm' || true; } | sort | tr '\n' ' ' | sed 's/ $//')
    if [ "$got_rc" != "$rc" ] || [ "$got_installed" != "$installed" ]; then
        echo "FAIL $name: exit $got_rc (wanted $rc), installed '$got_installed' (wanted '$installed')"
        cat "$work/$name/out.log"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

run_case no-node none
expect no-node 0 "nodejs npm"
run_case newer-node nodesource
expect newer-node 0 ""
run_case debian-node-without-npm debian-no-npm
expect debian-node-without-npm 0 "npm"
exit $((failures > 0))
