# Raw-data resources embedded into executables (read with
# platform/resources/RawResources.h).
#
#   orv_add_raw_resource(<target> <name> <file> [DEFLATE])
#
# embeds <file> into <target> as the resource <name> (letters, digits, "_"
# and "."). With DEFLATE the resource is stored in the maker's form, a 4-byte
# prefix (the original size) followed by raw Deflate data, which the
# programs inflate when they extract it; without, the bytes are stored as
# they are.

add_executable(orv_embed_resource ${CMAKE_CURRENT_LIST_DIR}/EmbedResource.cpp)
target_link_libraries(orv_embed_resource PRIVATE ZLIB::ZLIB)

function(orv_add_raw_resource target name file)
  cmake_parse_arguments(PARSE_ARGV 3 arg "DEFLATE" "" "")
  if(arg_DEFLATE)
    set(mode deflate)
  else()
    set(mode raw)
  endif()
  get_filename_component(input "${file}" ABSOLUTE)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_resource_${name}.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND orv_embed_resource "${output}" "${name}" "${input}" ${mode}
    DEPENDS orv_embed_resource "${input}"
    COMMENT "Embedding ${name} into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
endfunction()
