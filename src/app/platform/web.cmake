# The browser build's programs: the page (restaurant.js, .wasm and .data, which holds the
# content and the font) and the same game headless under node (restaurant_node.js, reading the
# real file system), which runs the determinism check and the benchmarks against the desktop.
# Both link the window code, whose GL calls include WebGL 2's (a multisampled target, resolved by
# a blit).
set(WEB_COMMON_LINK -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMAX_WEBGL_VERSION=2)

set_target_properties(restaurant PROPERTIES SUFFIX ".js")
target_link_options(restaurant PRIVATE ${WEB_COMMON_LINK}
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','ccall']"
  # What SDL's audio calls from its JavaScript (emscripten's own SDL port asks for them itself);
  # in a file, since the build tool would double the names' dollar signs.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/platform/sdl_library_funcs.json"
  "--preload-file=${PROJECT_SOURCE_DIR}/content@/content"
  "--preload-file=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")

file(GLOB APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
add_executable(restaurant_node ${APP_SOURCES})
set_target_properties(restaurant_node PROPERTIES SUFFIX ".js")
target_include_directories(restaurant_node PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(restaurant_node PRIVATE game window app_script app_report app_autoplay)
target_compile_definitions(restaurant_node PRIVATE CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
target_link_options(restaurant_node PRIVATE ${WEB_COMMON_LINK} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  # Compiled at once from the file: this emscripten would fetch it, which node's fetch cannot.
  -sWASM_ASYNC_COMPILATION=0)

# restaurant-node runs it as a program, for scripts that take one (bench/wall_hour.sh).
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/restaurant-node CONTENT
     "#!/bin/sh\nexec node \"$(dirname \"$0\")/restaurant_node.js\" \"$@\"\n" @ONLY)
file(CHMOD ${CMAKE_CURRENT_BINARY_DIR}/restaurant-node PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
     GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The site: the page, its manifest, icons and service worker beside the program, each also
# compressed (scripts/web/make_site.mjs).
add_custom_target(site ALL
  COMMAND node ${PROJECT_SOURCE_DIR}/scripts/web/make_site.mjs ${CMAKE_CURRENT_SOURCE_DIR}/platform/site
          $<TARGET_FILE_DIR:restaurant> ${CMAKE_BINARY_DIR}/site
  DEPENDS restaurant ${PROJECT_SOURCE_DIR}/scripts/web/make_site.mjs
  COMMENT "The site in ${CMAKE_BINARY_DIR}/site")
