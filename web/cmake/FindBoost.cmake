# Boost for the WebAssembly build: only its headers, from a folder that holds
# nothing of the system's but them (emscripten's sysroot leaves /usr/include out).
if(NOT TARGET Boost::headers)
    add_library(Boost::headers INTERFACE IMPORTED)
    set_target_properties(Boost::headers PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${VARNELLE_HEADER_ROOT}")
endif()
set(Boost_FOUND TRUE)
