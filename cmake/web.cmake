# The web page: the whole game compiled to WebAssembly with emscripten (emcmake cmake ...). The
# fonts and the card art come from the host tools of a native build (KW_HOST_BUILD), as the
# page cannot run its own tools at build time. Output: build-web/page/ (index.html, kwplay.*,
# the service worker sw.js, the manifest and its icons).
set(KW_HOST_BUILD "" CACHE PATH "a native build directory with kwfontgen and kwart built")
set(kw_fontgen ${KW_HOST_BUILD}/src/platform/kwfontgen)
set(kw_art ${KW_HOST_BUILD}/assets/kwart)
set(kw_icons ${KW_HOST_BUILD}/icons) # the desktop's icons (dist/mkicons.cpp), also the page's
if(NOT EXISTS ${kw_fontgen} OR NOT EXISTS ${kw_art} OR NOT EXISTS ${kw_icons}/kwplay-512.png)
  message(FATAL_ERROR "KW_HOST_BUILD must name a native build with kwfontgen, kwart and the icons built")
endif()

set(kw_page ${CMAKE_BINARY_DIR}/page)
set(kw_pack ${CMAKE_BINARY_DIR}/pack) # the files packed into the page (the game directory)
file(MAKE_DIRECTORY ${kw_page} ${kw_pack} ${CMAKE_BINARY_DIR}/fonts)

# The same four fonts as the native build, converted by the native converter.
set(kw_font_sources "")
foreach(font "psf;/usr/share/consolefonts/Uni2-VGA8.psf.gz;vga8x8;8"
             "psf;/usr/share/consolefonts/Uni2-VGA16.psf.gz;vga8x16;16"
             "jhf;/usr/share/hershey-fonts/rowmant.jhf;triplex"
             "jhf;/usr/share/hershey-fonts/rowmans.jhf;sansserif")
  list(POP_FRONT font kind input name)
  set(out ${CMAKE_BINARY_DIR}/fonts/${name}.cpp)
  add_custom_command(OUTPUT ${out} COMMAND ${kw_fontgen} ${kind} ${input} ${out} ${name} ${font}
                     DEPENDS ${kw_fontgen} ${input} COMMENT "Converting the font ${name}" VERBATIM)
  list(APPEND kw_font_sources ${out})
endforeach()

# The card art and the texts and score files, as the game directory holds them.
set(kw_art_files "")
foreach(n 0 1 2 3 5 6)
  list(APPEND kw_art_files ${kw_pack}/source${n}.dat)
endforeach()
file(GLOB kw_art_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/art/*.txt)
add_custom_command(OUTPUT ${kw_art_files} COMMAND ${kw_art} ${CMAKE_SOURCE_DIR}/assets/art ${kw_pack}
                   DEPENDS ${kw_art} ${kw_art_sources} COMMENT "Painting the card art" VERBATIM)
file(GLOB kw_data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set(kw_packed_data "")
foreach(f IN LISTS kw_data_files)
  get_filename_component(name ${f} NAME)
  add_custom_command(OUTPUT ${kw_pack}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${f} ${kw_pack}/${name}
                     DEPENDS ${f} VERBATIM)
  list(APPEND kw_packed_data ${kw_pack}/${name})
endforeach()
add_custom_target(kwpack DEPENDS ${kw_art_files} ${kw_packed_data})

# The PC with the web frontend in place of the SDL window and the processes.
file(GLOB kw_pc_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/*.cpp
     ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
list(FILTER kw_pc_sources EXCLUDE REGEX "/src/platform/(window|child)\\.cpp$")
add_library(kwpc STATIC ${kw_pc_sources} ${kw_font_sources})
target_include_directories(kwpc PUBLIC ${CMAKE_SOURCE_DIR}/src)
# Only the SDL key names and a small PNG writer stand in for the native libraries.
target_include_directories(kwpc PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/web/include)
target_compile_options(kwpc PRIVATE -Wshadow -Wmissing-declarations)

# The game, and the saver's figures linked into the same page (no processes in a browser).
file(GLOB_RECURSE kw_game_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER kw_game_sources EXCLUDE REGEX "/src/platform/")
list(FILTER kw_game_sources EXCLUDE REGEX "/src/saver/source4_main\\.cpp$")
list(FILTER kw_game_sources EXCLUDE REGEX "/src/shell/main\\.cpp$")
add_library(kwgame STATIC ${kw_game_sources})
target_link_libraries(kwgame PUBLIC kwpc)

set(kw_web ${CMAKE_SOURCE_DIR}/web)
add_executable(kwplay ${CMAKE_SOURCE_DIR}/src/shell/main.cpp)
target_link_libraries(kwplay PRIVATE kwgame)
add_dependencies(kwplay kwpack)
set_target_properties(kwplay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${kw_page} SUFFIX ".js"
  LINK_DEPENDS "${kw_web}/kwweb.js;${kw_web}/pre.js;${kw_web}/index.html;${kw_web}/sw.js;${kw_web}/kwplay.webmanifest;${kw_art_files};${kw_packed_data}"
  # Debian's emscripten finds its JavaScript parser (node-acorn) only on the system's node path.
  CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
target_link_options(kwplay PRIVATE
  -sASYNCIFY -sASYNCIFY_IMPORTS=[kw_sleep] -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web -sFORCE_FILESYSTEM -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=[FS] -sEXPORTED_FUNCTIONS=[_main,_kw_leave]
  --js-library ${kw_web}/kwweb.js --pre-js ${kw_web}/pre.js
  --preload-file ${kw_pack}@/pack)
# Beside the game: the manifest and its icons, then index.html and the service worker naming
# every file by its contents (cmake/web_stamp.cmake).
add_custom_command(TARGET kwplay POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${kw_web}/kwplay.webmanifest ${kw_page}/kwplay.webmanifest
  COMMAND ${CMAKE_COMMAND} -E copy ${kw_icons}/kwplay-48.png ${kw_page}/icon-48.png
  COMMAND ${CMAKE_COMMAND} -E copy ${kw_icons}/kwplay-192.png ${kw_page}/icon-192.png
  COMMAND ${CMAKE_COMMAND} -E copy ${kw_icons}/kwplay-512.png ${kw_page}/icon-512.png
  COMMAND ${CMAKE_COMMAND} -DKW_WEB=${kw_web} -DKW_PAGE=${kw_page}
          -P ${CMAKE_SOURCE_DIR}/cmake/web_stamp.cmake VERBATIM)
