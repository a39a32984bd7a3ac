// The process floor of the benchmarks: a program that prints one line.
#include <cstdio>

int main() {
  std::puts("floor");
  return 0;
}
