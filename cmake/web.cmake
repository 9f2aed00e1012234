# The engine built with emscripten: morvane-engine.js and morvane-engine.wasm,
# a module whose factory createMorvaneEngine(settings) runs the engine's main
# with settings.arguments, and beside them the JavaScript hosts of
# src/platform/web: morvane.js runs it under node with the native engine's
# command line, engine_worker.js runs it in a page's Web Worker, and both
# feed its standard input through command_queue.js.
set_target_properties(morvane PROPERTIES OUTPUT_NAME morvane-engine SUFFIX .js)
# The page's evaluation table (morvane_eval_json), called through ccall on a
# module that does not run main.
target_sources(morvane PRIVATE ${CMAKE_SOURCE_DIR}/src/web_eval.cpp)
set(web_platform ${CMAKE_SOURCE_DIR}/src/platform/web)
target_link_options(morvane PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=createMorvaneEngine
  -sENVIRONMENT=web,worker,node
  # main's return (or exit) ends the module and reaches the host's onExit.
  -sEXIT_RUNTIME=1
  # The Hash option takes up to 1024 MB.
  -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=4GB
  -sEXPORTED_RUNTIME_METHODS=ccall
  --pre-js ${web_platform}/engine_stdio.js)
set_property(TARGET morvane APPEND PROPERTY LINK_DEPENDS ${web_platform}/engine_stdio.js)
add_custom_command(TARGET morvane POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${web_platform}/command_queue.js ${CMAKE_BINARY_DIR}/command_queue.js
  COMMAND ${CMAKE_COMMAND} -E copy ${web_platform}/engine_worker.js ${CMAKE_BINARY_DIR}/engine_worker.js
  COMMAND ${CMAKE_COMMAND} -E copy ${web_platform}/morvane_node.js ${CMAKE_BINARY_DIR}/morvane.js
  VERBATIM)
