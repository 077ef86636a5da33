# The sample course of courses/sample, built with the authoring tool into
# courses/sample.dat of the build folder whenever one of its sources (or
# the tool) changes. `make run` starts VELMAR on it.
set(SAMPLE_COURSE_SOURCE ${PROJECT_SOURCE_DIR}/courses/sample)
set(SAMPLE_COURSE_FILE ${CMAKE_BINARY_DIR}/courses/sample.dat)
file(GLOB_RECURSE sample_course_sources CONFIGURE_DEPENDS ${SAMPLE_COURSE_SOURCE}/*)
add_custom_command(OUTPUT ${SAMPLE_COURSE_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/courses
  COMMAND velmar-author build ${SAMPLE_COURSE_SOURCE} -o ${SAMPLE_COURSE_FILE}
  DEPENDS velmar-author ${sample_course_sources}
  COMMENT "Building the sample course")
add_custom_target(sample_course ALL DEPENDS ${SAMPLE_COURSE_FILE})
