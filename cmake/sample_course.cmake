# The sample course of courses/sample, built with the authoring tool into
# courses/sample.dat of the build folder whenever one of its sources (or
# the tool) changes. `make run` starts VELMAR on it.
set(SAMPLE_COURSE_SOURCE ${PROJECT_SOURCE_DIR}/courses/sample)
set(SAMPLE_COURSE_FILE ${CMAKE_BINARY_DIR}/courses/sample.dat)
file(GLOB_RECURSE sample_course_sources CONFIGURE_DEPENDS ${SAMPLE_COURSE_SOURCE}/*)

# Until the authoring tool compiles contents.txt, the course is built from
# a copy without it.
set(sample_course_staged ${CMAKE_BINARY_DIR}/courses/sample-staged)
add_custom_command(OUTPUT ${SAMPLE_COURSE_FILE}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${sample_course_staged}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${SAMPLE_COURSE_SOURCE} ${sample_course_staged}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${sample_course_staged}/contents.txt
  COMMAND velmar-author build ${sample_course_staged} -o ${SAMPLE_COURSE_FILE}
  DEPENDS velmar-author ${sample_course_sources}
  COMMENT "Building the sample course")
add_custom_target(sample_course ALL DEPENDS ${SAMPLE_COURSE_FILE})
