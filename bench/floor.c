/* The process floor of the benchmarks: a C program that prints one line,
   linked as the tool is (statically in a release build). */
#include <stdio.h>

int main(void) {
  puts("floor");
  return 0;
}
