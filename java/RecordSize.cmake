# cmake -DFILE=... -P RecordSize.cmake: writes FILE's size into FILE.size, which the launcher
# compares before it uses FILE (a file cut short is not used).
file(SIZE "${FILE}" size)
file(WRITE "${FILE}.size.tmp" "${size}\n")
file(RENAME "${FILE}.size.tmp" "${FILE}.size")
