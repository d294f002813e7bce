# Sourced by scripts/run and scripts/test: installs the Debian packages the build needs, once.
LUMORA_PACKAGES=(cmake g++ make pkg-config git nlohmann-json3-dev libcurl4-openssl-dev libssl-dev
    libcpp-httplib-dev libspdlog-dev libfmt-dev libsqlite3-dev libsqlitecpp-dev libre2-dev
    libhowardhinnant-date-dev libcairo2-dev libpango1.0-dev libgtest-dev libgmock-dev
    libbenchmark-dev zlib1g-dev clang libclang-rt-14-dev lld tzdata libjpeg62-turbo-dev
    fonts-inter fonts-roboto-unhinted fonts-noto-core fonts-noto-cjk librsvg2-bin libxml2-dev
    libsimdjson-dev libicu-dev chromium)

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
