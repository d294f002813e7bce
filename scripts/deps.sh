# Sourced by scripts/run and scripts/test: installs the Debian packages the build needs, once.
LUMORA_PACKAGES=(cmake g++ make pkg-config git nlohmann-json3-dev libcurl4-openssl-dev libssl-dev
    libcpp-httplib-dev libspdlog-dev libfmt-dev libsqlite3-dev libsqlitecpp-dev libre2-dev
    libhowardhinnant-date-dev libcairo2-dev libpango1.0-dev libgtest-dev libgmock-dev
    libbenchmark-dev zlib1g-dev clang libclang-rt-14-dev lld tzdata libjpeg62-turbo-dev
    fonts-inter fonts-roboto-unhinted fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
    librsvg2-bin libxml2-dev libsimdjson-dev libicu-dev chromium ccache)

lumora_install_dependencies() {
    local missing=()
    for package in "${LUMORA_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The compiler cache's options for cmake, in LUMORA_CMAKE_CACHE: a fresh clone's build then
# compiles only what changed since any earlier build on this machine. Paths are taken relative to
# the checkout, and precompiled headers are cached only with the sloppiness below.
lumora_use_compiler_cache() {
    LUMORA_CMAKE_CACHE=()
    command -v ccache >/dev/null || return 0
    export CCACHE_BASEDIR="$PWD"
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    LUMORA_CMAKE_CACHE=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
}
