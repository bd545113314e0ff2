# The Debian package and the source release: package_deb builds the .deb as
# make deb does and runs lintian, package_install installs it into the machine
# and plays it under Xvfb (root only), package_dist builds the tarball
# elsewhere. Each skips with a note where its tools are missing. A sanitizer
# build leaves them out: the package is built by dpkg with its own flags.
if(NOT TESSAROON_SANITIZE)
  set(PACKAGE_TEST_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/scripts)
  set(package_dir ${PROJECT_BINARY_DIR}/package)
  add_test(NAME package_deb
    COMMAND sh ${PACKAGE_TEST_SCRIPTS}/package_deb.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${package_dir})
  add_test(NAME package_install
    COMMAND sh ${PACKAGE_TEST_SCRIPTS}/package_install.sh ${PROJECT_BINARY_DIR} ${package_dir})
  add_test(NAME package_dist
    COMMAND sh ${PACKAGE_TEST_SCRIPTS}/package_dist.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
  set_tests_properties(package_deb package_install package_dist PROPERTIES
    LABELS package SKIP_RETURN_CODE 77 WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(package_deb PROPERTIES TIMEOUT 900 PROCESSORS 4 FIXTURES_SETUP tessaroon_deb)
  set_tests_properties(package_dist PROPERTIES TIMEOUT 900 PROCESSORS 4)
  set_tests_properties(package_install PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED tessaroon_deb
    RESOURCE_LOCK x_server)
endif()
