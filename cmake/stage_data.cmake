# Copies the game's texts into the game directory. Score files are copied only when missing, so a
# rebuild never throws away a player's scoreboards.
separate_arguments(files UNIX_COMMAND "${SRC_FILES}")
foreach(f IN LISTS files)
  get_filename_component(name ${f} NAME)
  if(name MATCHES "\\.cgs$" AND EXISTS ${DEST}/${name})
    continue()
  endif()
  file(COPY ${f} DESTINATION ${DEST})
endforeach()
