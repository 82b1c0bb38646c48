# The browser build's libraries (emscripten). The header-only ones come from the same Debian
# packages as on desktop, reached through links in the build folder (the whole of /usr/include
# would bring the native C library along). Their targets keep the desktop names, so src/ links
# the same way on both. Debian's prebuilt libstb and Recast are native code: stb is compiled from
# its headers in src/platform/app/WebStb.cpp.
set(_web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${_web_include})
foreach(_dir glm nlohmann stb recastnavigation)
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
_airlands_web_library(recast ${_web_include}/recastnavigation)
# Debian ships Recast/Detour built for the host only and its source cannot be fetched here, so the
# page does not link (undefined dt*/rc* symbols) until a wasm build of it is provided.
message(WARNING "Recast/Detour has no web build yet: the airlands page will not link")
add_library(SDL2::SDL2 INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)

# Every program is a page: WebGL2 only, the saves in IndexedDB, and the entry points the page
# and the browser test call.
add_link_options(
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  -sEXPORTED_FUNCTIONS=_main,_airlands_start,_airlands_page_hide,_airlands_state_dump)

# The game's page carries the content and the fonts at the paths the build compiled in.
function(_airlands_web_pack)
  target_link_options(airlands PRIVATE
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@${PROJECT_SOURCE_DIR}/content"
    "SHELL:--preload-file ${AIRLANDS_GENERATED_DIR}@${AIRLANDS_GENERATED_DIR}")
  add_dependencies(airlands airlands_fonts)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _airlands_web_pack)
# The page itself, beside airlands.js.
configure_file(${PROJECT_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/src/index.html COPYONLY)
