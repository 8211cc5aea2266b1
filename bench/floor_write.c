/* Floor program: writes the bytes that the helper writes for one request with one write(2) and
 * ends with the helper's status. bench/run.sh builds one per request, with
 * FLOOR_PAYLOAD (a header defining `floor_payload`), FLOOR_FD and FLOOR_STATUS. */
#include <unistd.h>

#include FLOOR_PAYLOAD

int main(void) {
  if (write(FLOOR_FD, floor_payload, sizeof floor_payload) < 0) return 1;
  return FLOOR_STATUS;
}
