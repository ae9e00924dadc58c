# Shared by the scripts: finds the project, installs packages, builds a preset.

set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# Partitioning tools live in sbin, which an ordinary user's PATH lacks.
export PATH=$PATH:/usr/sbin:/sbin

as_root() {
    if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

# install_packages JOB...: installs what packages.txt lists for these jobs and the machine lacks.
install_packages() {
    if ! command -v dpkg-query >/dev/null; then
        echo "Not a Debian system: install the equivalents of scripts/packages.txt by hand." >&2
        return
    fi
    local job package installed missing=()
    installed=$(dpkg-query --show --showformat='${db:Status-Status} ${Package}\n')
    while read -r job package; do
        [[ -n $job && " $* " == *" $job "* ]] || continue
        grep -qxF "installed $package" <<<"$installed" || missing+=("$package")
    done <"$root/scripts/packages.txt"
    ((${#missing[@]} > 0)) || return 0

    echo "Installing missing packages: ${missing[*]}"
    as_root apt-get update -qq || echo "Some package lists could not be refreshed; trying those at hand." >&2
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build_preset PRESET [TARGET...]: configures on first use, then builds the targets (default: all).
build_preset() {
    local preset=$1 directory=$root/build
    shift
    [[ $preset == release ]] || directory+=/$preset
    [[ -f $directory/build.ninja ]] || cmake -S "$root" --preset "$preset"
    cmake --build "$directory" --parallel "$jobs" --target "${@:-all}"
}
