find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(spdlog REQUIRED)
find_package(date 3.0 CONFIG REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(simdjson REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(RE2 REQUIRED IMPORTED_TARGET re2)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo pangoft2 fontconfig cairo)
pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)

option(LUMORA_PCH "Precompile the JSON library and GoogleTest headers" ON)
option(LUMORA_FUZZ "Build the libFuzzer programs (clang; see scripts/fuzz)" OFF)

add_compile_options(-Wall -Wextra -Wpedantic -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12 reports false positives inside std::string and std::vector at -O2 and above.
    add_compile_options(-Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread
                        -Wno-array-bounds)
endif()
include_directories(${PROJECT_SOURCE_DIR})

# lld links the large sanitizer test programs several times faster than the GNU linker.
find_program(LUMORA_LLD ld.lld)
if(LUMORA_LLD)
    add_link_options(-fuse-ld=lld)
endif()

if(LUMORA_SANITIZE)
    # g++ leaves an out-of-range float-to-integer conversion out of "undefined".
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                        -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# The error record's header brings the JSON library into most compile units, and every test
# brings GoogleTest; each target precompiles them once instead of in every file.
function(lumora_precompile target)
    if(LUMORA_PCH)
        target_precompile_headers(${target} PRIVATE ${ARGN})
    endif()
endfunction()

# lumora_library(<name> <sources...> [LIBS <deps...>]): one static library per source folder.
function(lumora_library name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    # What a program of another project needs to include the headers and link the library.
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_features(${name} PUBLIC cxx_std_20)
    lumora_precompile(${name} <nlohmann/json.hpp>)
endfunction()

# lumora_test(<name> <sources...> [LIBS <deps...>] [TIMEOUT <seconds>]): a GoogleTest program
# registered with ctest; TIMEOUT gives its tests longer than ctest's default (journeys that play
# whole videos).
function(lumora_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS" ${ARGN})
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE lumora_test_support ${ARG_LIBS} GTest::gmock)
    lumora_precompile(${name} <nlohmann/json.hpp> <gmock/gmock.h>)
    set(timeout)
    if(ARG_TIMEOUT)
        set(timeout TIMEOUT ${ARG_TIMEOUT})
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp"
                   ${timeout})
endfunction()
