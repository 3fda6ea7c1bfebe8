# Run by the brevast_data target: cmake -DDATA_DIR= -DTABLE_DIR= -DPROGRAM_DIR= -P install_data.cmake
file(MAKE_DIRECTORY ${PROGRAM_DIR}/dat ${PROGRAM_DIR}/snd ${PROGRAM_DIR}/save)

# The game's own data: always the build's copy.
foreach(table md.edb Card.edb)
  if(EXISTS ${TABLE_DIR}/${table})
    file(COPY_FILE ${TABLE_DIR}/${table} ${PROGRAM_DIR}/dat/${table} ONLY_IF_DIFFERENT)
  endif()
endforeach()
file(GLOB sounds ${DATA_DIR}/snd/*)
foreach(sound IN LISTS sounds)
  get_filename_component(name ${sound} NAME)
  file(COPY_FILE ${sound} ${PROGRAM_DIR}/snd/${name} ONLY_IF_DIFFERENT)
endforeach()

# The player's: the rich list and the settings are only put where missing.
if(NOT EXISTS ${PROGRAM_DIR}/top.edb AND EXISTS ${TABLE_DIR}/top.edb)
  file(COPY_FILE ${TABLE_DIR}/top.edb ${PROGRAM_DIR}/top.edb)
endif()
if(NOT EXISTS ${PROGRAM_DIR}/install.ini)
  file(COPY_FILE ${DATA_DIR}/install.ini ${PROGRAM_DIR}/install.ini)
endif()
