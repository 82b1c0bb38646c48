# The browser build's libraries (emscripten). The header-only ones come from the same Debian
# packages as on desktop, reached through links in the build folder (the whole of /usr/include
# would bring the native C library along). Their targets keep the desktop names, so src/ links
# the same way on both. Debian's prebuilt libstb and Recast are native code: stb is compiled from
# its headers in src/platform/app/WebStb.cpp; Recast/Detour from a source release that
# scripts/web.sh fetches (AIRLANDS_RECAST_SOURCE_DIR).
set(_web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${_web_include})
foreach(_dir glm nlohmann stb)
  if(NOT EXISTS /usr/include/${_dir})
    message(FATAL_ERROR "/usr/include/${_dir} is missing: run scripts/deps.sh")
  endif()
  file(CREATE_LINK /usr/include/${_dir} ${_web_include}/${_dir} SYMBOLIC)
endforeach()

# CMake knows no whole-archive linking for emscripten; its linker takes the usual flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# emscripten 3.1.6's libc++ 13 lacks parts of C++20 the game uses: web/include fills them in
# (<coroutine> names the std::experimental types in std, which clang 14 flags as deprecated).
# Coroutines hand over to each other by tail calls, a wasm feature to switch on.
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/web/include)
add_compile_options(-Wno-deprecated-experimental-coroutine -mtail-call)
add_link_options(-mtail-call)

function(_airlands_web_library _Name)
  add_library(${_Name} INTERFACE IMPORTED)
  target_include_directories(${_Name} SYSTEM INTERFACE ${ARGN})
endfunction()
_airlands_web_library(glm::glm ${_web_include})
_airlands_web_library(nlohmann_json::nlohmann_json ${_web_include})
_airlands_web_library(PkgConfig::STB ${_web_include}/stb)

set(AIRLANDS_RECAST_SOURCE_DIR "" CACHE PATH "Recast/Detour source tree (holds Recast/, Detour/, DetourTileCache/)")
if(NOT EXISTS "${AIRLANDS_RECAST_SOURCE_DIR}/Recast/Include/Recast.h")
  message(FATAL_ERROR "AIRLANDS_RECAST_SOURCE_DIR='${AIRLANDS_RECAST_SOURCE_DIR}' holds no Recast source: "
                      "build the web version with scripts/web.sh, which fetches it")
endif()
set(_recast_parts Recast Detour DetourTileCache)
set(_recast_sources)
set(_recast_includes)
foreach(_part ${_recast_parts})
  file(GLOB _part_sources ${AIRLANDS_RECAST_SOURCE_DIR}/${_part}/Source/*.cpp)
  list(APPEND _recast_sources ${_part_sources})
  list(APPEND _recast_includes ${AIRLANDS_RECAST_SOURCE_DIR}/${_part}/Include)
endforeach()
add_library(recast STATIC ${_recast_sources})
target_include_directories(recast SYSTEM PUBLIC ${_recast_includes})
# Not our code: built as it comes, without our warnings.
target_compile_options(recast PRIVATE -w)
add_library(SDL2::SDL2 INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)

# Every program is a page: WebGL2 only, the saves in IndexedDB, and the entry points the page
# and the browser test call. The stack cannot grow in wasm: it is set to the desktop's 8 MB rather
# than left to the toolchain's default (emscripten 3.1.6 names it TOTAL_STACK, later ones STACK_SIZE).
set(_web_saves ${PROJECT_SOURCE_DIR}/src/platform/app/WebSaves.js)
add_link_options(
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=8388608
  -lidbfs.js "SHELL:--js-library ${_web_saves}"
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  -sEXPORTED_FUNCTIONS=_main,_airlands_start,_airlands_page_hide,_airlands_state_dump)

# The game's page carries the content and the fonts at the paths the build compiled in.
function(_airlands_web_pack)
  target_link_options(airlands PRIVATE
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@${PROJECT_SOURCE_DIR}/content"
    "SHELL:--preload-file ${AIRLANDS_GENERATED_DIR}@${AIRLANDS_GENERATED_DIR}")
  add_dependencies(airlands airlands_fonts)
  set_property(TARGET airlands APPEND PROPERTY LINK_DEPENDS ${_web_saves})
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _airlands_web_pack)
# The page itself, beside airlands.js.
configure_file(${PROJECT_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/src/index.html COPYONLY)
