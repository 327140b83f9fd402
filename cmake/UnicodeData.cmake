# The Unicode data as a plain text file, exported from the npm package by
# tools/export_unicode_data.mjs on its own (not through the table generator),
# for the checks that compare the program against it. Makes `target`, which
# writes `output`.
function(capitalise_unicode_data target output)
  find_program(NODE_EXECUTABLE node REQUIRED)
  set(root ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/..)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${NODE_EXECUTABLE} ${root}/tools/export_unicode_data.mjs ${output}
    DEPENDS ${root}/tools/export_unicode_data.mjs ${root}/package-lock.json
    WORKING_DIRECTORY ${root}
    COMMENT "Exporting the Unicode data")
  add_custom_target(${target} DEPENDS ${output})
endfunction()
