cmake_minimum_required(VERSION 3.25)
# Fails when a file under SRC reaches Qt's internals (`data_ptr()`,
# `QtPrivate::`) or includes a header of the processor's vector instructions
# (<emmintrin.h>, <immintrin.h> and the like) without being named in the
# list "Files of speed code" of the section "Rules for speed code" of DOC
# (docs/BENCHMARKS.md; SRC and DOC absolute paths): that list is the inventory of the speed code, and a
# file it does not name is one a reviewer would not look at as such. A name
# there is a path from src/ in backquotes; "name.*" stands for the files of
# that name. The list ends at its first blank line.
file(READ ${DOC} pagina)
set(marca "Files of speed code")
string(FIND "${pagina}" "## Rules for speed code" inicio)
if(inicio LESS 0)
  message(FATAL_ERROR "${DOC} has no section \"Rules for speed code\"")
endif()
string(SUBSTRING "${pagina}" ${inicio} -1 secao)
string(FIND "${secao}" "${marca}" inicio)
if(inicio LESS 0)
  message(FATAL_ERROR "The section \"Rules for speed code\" of ${DOC} has no list \"${marca}\"")
endif()
string(SUBSTRING "${secao}" ${inicio} -1 secao)
# The list ends at the first blank line.
string(FIND "${secao}" "\n\n" fim)
if(fim GREATER_EQUAL 0)
  string(SUBSTRING "${secao}" 0 ${fim} secao)
endif()
string(REGEX MATCHALL "`[a-z_]+/[A-Za-z0-9_/]+\\.[A-Za-z*]+`" nomes "${secao}")
set(listados)
foreach(nome IN LISTS nomes)
  string(REPLACE "`" "" nome "${nome}")
  list(APPEND listados ${nome})
endforeach()

file(GLOB_RECURSE fontes RELATIVE ${SRC} ${SRC}/*.cpp ${SRC}/*.h)
list(SORT fontes)
set(fora)
foreach(fonte IN LISTS fontes)
  file(STRINGS ${SRC}/${fonte} achados
       REGEX "data_ptr\\(\\)|QtPrivate::|#[ \t]*include[ \t]*<[a-z]*mmintrin\\.h>|#[ \t]*include[ \t]*<x86intrin\\.h>")
  if(NOT achados)
    continue()
  endif()
  string(REGEX REPLACE "\\.[^./]+$" ".*" todos "${fonte}")
  if(NOT fonte IN_LIST listados AND NOT todos IN_LIST listados)
    list(APPEND fora ${fonte})
  endif()
endforeach()
if(fora)
  list(JOIN fora "\n  " fora)
  message(FATAL_ERROR "Speed code that docs/BENCHMARKS.md (\"Rules for speed code\") does not name:\n  ${fora}\n"
                      "Name each file there with what it does and the plain path it keeps, or take the code out.")
endif()
message(STATUS "Every file with speed code is named in ${DOC}")
