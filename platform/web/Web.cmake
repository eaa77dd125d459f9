# The browser build, configured by scripts/web through emcmake: Bullet, SDL2 and mbedTLS's crypto library
# from the prefix scripts/web-prefix built from Debian's sources, GL ES 3 as WebGL 2 and OpenAL from
# emscripten's own JS libraries. The targets keep the native build's names, so the modules link the same.

set(FLANKFALL_WEB_PREFIX "" CACHE PATH "The prefix with the browser build's Bullet, SDL2 and mbedTLS")
if(NOT EXISTS "${FLANKFALL_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "FLANKFALL_WEB_PREFIX (${FLANKFALL_WEB_PREFIX}) holds no libraries: build with scripts/web")
endif()
set(P "${FLANKFALL_WEB_PREFIX}")
set(FF_TARGET_FOLDER web)
set(FF_OTHER_FOLDER native)
set(FF_CRYPTO_LIB ff_web_mbedcrypto)
# the page's files: the assets at /assets, the fonts at the paths a Debian machine has them
set(FF_ASSETS_DIR "/assets")
# clang's spelling of GCC's local-shadow warning is another
list(REMOVE_ITEM FF_WARNINGS -Wshadow=local)
# clang 14 runs the routines on the Coroutines TS library types (platform/routine/Coroutine.h), and says so
list(APPEND FF_WARNINGS -Wno-deprecated-experimental-coroutine)

# GLM, nlohmann/json and stb are header-only: a folder of links to their /usr/include folders, as the
# whole of /usr/include would bring glibc's headers in over emscripten's own
set(FF_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
foreach(h glm nlohmann stb)
  if(NOT EXISTS "/usr/include/${h}")
    message(FATAL_ERROR "/usr/include/${h} is missing: scripts/web installs it")
  endif()
  file(MAKE_DIRECTORY "${FF_HOST_HEADERS}")
  file(CREATE_LINK "/usr/include/${h}" "${FF_HOST_HEADERS}/${h}" SYMBOLIC)
endforeach()
include_directories(SYSTEM "${FF_HOST_HEADERS}")

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE "${P}/include/bullet")
target_link_libraries(PkgConfig::BULLET INTERFACE "${P}/lib/libBulletDynamics.a" "${P}/lib/libBulletCollision.a"
                      "${P}/lib/libLinearMath.a")
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${P}/include/SDL2")
target_link_libraries(PkgConfig::SDL2 INTERFACE "${P}/lib/libSDL2.a")
# -I, not -isystem: emcc puts its own SDL 1 headers on the system path ahead of any -isystem folder
set_target_properties(PkgConfig::SDL2 PROPERTIES SYSTEM OFF)
add_library(ff_web_mbedcrypto INTERFACE IMPORTED)
target_include_directories(ff_web_mbedcrypto INTERFACE "${P}/include")
target_link_libraries(ff_web_mbedcrypto INTERFACE "${P}/lib/libmbedcrypto.a")
# emscripten's own: OpenAL on Web Audio, GL ES 3 on WebGL 2, EGL on the canvas
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_options(PkgConfig::OPENAL INTERFACE "-lopenal")
add_library(PkgConfig::GLES INTERFACE IMPORTED)
target_link_options(PkgConfig::GLES INTERFACE "-sMIN_WEBGL_VERSION=2" "-sMAX_WEBGL_VERSION=2" "-lGL")
add_library(PkgConfig::EGL INTERFACE IMPORTED)
target_link_options(PkgConfig::EGL INTERFACE "-lEGL")

# wasm SIMD: the solver's SSE rows go through emscripten's SSE headers
option(FLANKFALL_WEB_SIMD "Build the browser build with wasm SIMD (-msimd128, SSE headers)" ON)
if(FLANKFALL_WEB_SIMD)
  add_compile_options(-msimd128 -msse -msse2)
endif()

# wasm function names kept in the module, for the browser's profiler
option(FLANKFALL_WEB_PROFILING "Keep function names in flankfall.wasm (--profiling-funcs)" OFF)

# The page: flankfall.js and .wasm, the data package, and platform/web/site/ copied beside them into
# build-web/site/ (scripts/web serves that folder).
function(ff_web_page target)
  set(web "${CMAKE_SOURCE_DIR}/platform/web")
  set(site "${CMAKE_BINARY_DIR}/site")
  set(fonts "${CMAKE_BINARY_DIR}/fonts")
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${site}")
  # the Japanese font cut down to the glyphs the text tables and scene data use (scripts/web makes it)
  set(dejavu /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  set(japanese /usr/share/fonts/truetype/bizud-gothic/BIZUDPGothic-Bold.ttf)
  target_link_options(${target} PRIVATE
    "-sALLOW_MEMORY_GROWTH=1" "-sINITIAL_MEMORY=134217728" "-sTOTAL_STACK=1048576"
    "-sENVIRONMENT=web" "-sFORCE_FILESYSTEM=1" "-lidbfs.js" "-fexceptions"
    "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','UTF8ToString','stringToUTF8','lengthBytesUTF8']"
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    "--pre-js=${web}/glue/pre.js" "--js-library=${web}/glue/library.js"
    "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
    "--preload-file=${dejavu}@${dejavu}"
    "--preload-file=${fonts}/japanese.ttf@${japanese}")
  if(FLANKFALL_WEB_PROFILING)
    target_link_options(${target} PRIVATE "--profiling-funcs")
  endif()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${web}/glue/pre.js" "${web}/glue/library.js")
  # json parse errors are caught where files are read: those files alone pay for exception support
  set_source_files_properties("${CMAKE_SOURCE_DIR}/platform/input/TouchScript.cpp"
                              "${CMAKE_SOURCE_DIR}/platform/resources/Resources.cpp"
                              PROPERTIES COMPILE_OPTIONS "-fexceptions")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${web}/site" "${site}"
    COMMENT "Copying the page's files into site/")
endfunction()

# A benchmark of bench/ as a program for node (the browser's JavaScript engine, V8, without a page): the real
# files through NODERAWFS, no rendering. build-web/bench/<name>.js, built on demand (platform/web/bench/run).
function(ff_web_node_bench name)
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/bench/${name}/*.cpp")
  add_executable(web_bench_${name} EXCLUDE_FROM_ALL ${srcs})
  set_target_properties(web_bench_${name} PROPERTIES OUTPUT_NAME ${name} SUFFIX ".js"
                        RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
  target_compile_options(web_bench_${name} PRIVATE ${FF_WARNINGS})
  target_link_libraries(web_bench_${name} PRIVATE ff_game)
  target_link_options(web_bench_${name} PRIVATE "-sENVIRONMENT=node" "-sNODERAWFS=1" "-sALLOW_MEMORY_GROWTH=1"
                      "-sINITIAL_MEMORY=134217728" "-sTOTAL_STACK=1048576" "-sEXIT_RUNTIME=1" "-fexceptions"
                      "-sWASM_ASYNC_COMPILATION=0"
                      "--js-library=${CMAKE_SOURCE_DIR}/platform/web/glue/library.js"
                      "--pre-js=${CMAKE_SOURCE_DIR}/platform/web/glue/node-env.js")
endfunction()
