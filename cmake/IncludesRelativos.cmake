# Fails when a source under src/ includes a header by a path that climbs out of
# its folder ("../") or starts at the root ("/"): such a path would reach a
# layer its include tree hides.
file(GLOB_RECURSE fontes ${SRC}/*.cpp ${SRC}/*.h)
set(achados)
foreach(fonte IN LISTS fontes)
  file(STRINGS ${fonte} linhas REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](/|[^\">]*\\.\\./)")
  foreach(linha IN LISTS linhas)
    list(APPEND achados "${fonte}: ${linha}")
  endforeach()
endforeach()
if(achados)
  list(JOIN achados "\n" texto)
  message(FATAL_ERROR "includes that climb out of their folder or start at the root:\n${texto}")
endif()
