# cmake -DJAVA=... -DCLASSLIST=... -DJAR=... -DARCHIVE=... -P DumpClassArchive.cmake
# Dumps the launcher's class-data archive into a temporary file, renamed over the archive once the
# JVM has written it whole, and its size into ARCHIVE.size: the launcher uses an archive only at
# that size (the JVM crashes on a cut one). A JVM that cannot dump it leaves no archive: the
# launcher then starts with the JDK's own.
file(REMOVE "${ARCHIVE}" "${ARCHIVE}.tmp" "${ARCHIVE}.size")
# The collector and JIT options of the launcher, so that the archive suits its JVM.
execute_process(
  COMMAND "${JAVA}" -XX:+UseSerialGC -XX:TieredStopAtLevel=1 -Xshare:dump
          "-XX:SharedClassListFile=${CLASSLIST}" "-XX:SharedArchiveFile=${ARCHIVE}.tmp" -cp "${JAR}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0 AND EXISTS "${ARCHIVE}.tmp")
  file(RENAME "${ARCHIVE}.tmp" "${ARCHIVE}")
  set(FILE "${ARCHIVE}")
  include("${CMAKE_CURRENT_LIST_DIR}/RecordSize.cmake")
else()
  file(REMOVE "${ARCHIVE}.tmp")
  message(WARNING "The launcher gets no class-data archive: ${JAVA} -Xshare:dump ended with ${rc}\n${out}")
endif()
