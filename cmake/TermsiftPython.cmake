# Finds what the Python module needs: Debian's own interpreter (it sees Debian's pandas and dask;
# a python3 earlier on PATH may not) with its headers, and pybind11. Sets TERMSIFT_PYTHON_FOUND
# and TERMSIFT_PYTHON_INSTALL_DIR, the module's directory relative to the install prefix: the
# interpreter's own layout for system packages (lib/python3/dist-packages on Debian).
if(NOT DEFINED Python_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python_EXECUTABLE /usr/bin/python3)
endif()
find_package(Python 3 QUIET COMPONENTS Interpreter Development.Module)
set(PYBIND11_FINDPYTHON ON)
find_package(pybind11 CONFIG QUIET)
set(TERMSIFT_PYTHON_FOUND OFF)
if(Python_FOUND AND pybind11_FOUND)
  set(TERMSIFT_PYTHON_FOUND ON)
endif()

if(Python_FOUND AND NOT DEFINED TERMSIFT_PYTHON_INSTALL_DIR)
  execute_process(
    COMMAND
      ${Python_EXECUTABLE} -c
      "import sysconfig
scheme = 'deb_system' if 'deb_system' in sysconfig.get_scheme_names() else 'posix_prefix'
print(sysconfig.get_path('platlib', scheme, {'platbase': '', 'base': ''}).lstrip('/'))"
    OUTPUT_VARIABLE python_install_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(TERMSIFT_PYTHON_INSTALL_DIR ${python_install_dir}
      CACHE STRING "Where the Python module goes, relative to the install prefix")
endif()
