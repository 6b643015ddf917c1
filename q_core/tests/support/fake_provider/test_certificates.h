// A root certificate and a server certificate for 127.0.0.1 signed by it,
// made fresh for each test that speaks TLS to a loopback fake, so no key is
// ever committed.
#pragma once

#include <string>

namespace quillet::testing {

struct TestCertificates {
  std::string root_pem;         // what the client is told to trust
  std::string certificate_pem;  // the server's, for the address 127.0.0.1
  std::string key_pem;          // the server's private key
};

TestCertificates make_test_certificates();

}  // namespace quillet::testing
