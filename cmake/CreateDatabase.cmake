# Install step for the local database: creates DB from SCHEMA with the sqlite3 shell,
# unless DB exists already (a user's data is never overwritten).
#   cmake -DSCHEMA=store/schema.sql -DDB=stage/Kolvetra/kolvetra.db3 -P CreateDatabase.cmake
if(NOT SCHEMA OR NOT DB)
    message(FATAL_ERROR "CreateDatabase: SCHEMA and DB must be given")
endif()
if(EXISTS "${DB}")
    return()
endif()
find_program(SQLITE3 sqlite3 REQUIRED)
get_filename_component(dir "${DB}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
set(tmp "${DB}.yeni")
file(REMOVE "${tmp}")
execute_process(COMMAND ${SQLITE3} -bail "${tmp}" ".read ${SCHEMA}"
    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    file(REMOVE "${tmp}")
    message(FATAL_ERROR "CreateDatabase: ${SCHEMA} could not be applied: ${err}")
endif()
file(RENAME "${tmp}" "${DB}")
