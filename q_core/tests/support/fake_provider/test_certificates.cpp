/*
 * Builds a two-step certificate chain with OpenSSL and returns it as PEM text.
 * make_test_certificates generates two keys, makes a self-signed root, and then has the root's key
 * sign the server's certificate, so the root must be complete first. Any OpenSSL failure aborts
 * the program through require.
 */
#include "support/fake_provider/test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdlib>
#include <memory>

namespace quillet::testing {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

void require(bool ok) {
  if (!ok) std::abort();  // a broken OpenSSL install, not a test result
}

Key new_key() {
  Key key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  require(key != nullptr);
  return key;
}

// The context gives OpenSSL both certificates: "hash" is computed from the subject's public key,
// and "keyid:always" copies the issuer's key identifier. X509_add_ext stores a copy, so the
// extension made here is freed.
void add_extension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  require(extension != nullptr && X509_add_ext(certificate, extension, -1) == 1);
  X509_EXTENSION_free(extension);
}

// issuer nullptr: a self-signed root.
Certificate make_certificate(EVP_PKEY* key, const char* common_name, long serial, X509* issuer,
                             EVP_PKEY* issuer_key) {
  Certificate certificate(X509_new(), X509_free);
  X509* c = certificate.get();
  // Version 2 means X.509 v3, as the field counts from zero, and extensions need v3. Validity
  // starts an hour back, which tolerates a small clock difference, and ends a day ahead.
  require(c != nullptr && X509_set_version(c, 2) == 1 &&
          ASN1_INTEGER_set(X509_get_serialNumber(c), serial) == 1 &&
          X509_gmtime_adj(X509_getm_notBefore(c), -3600) != nullptr &&
          X509_gmtime_adj(X509_getm_notAfter(c), 24 * 3600) != nullptr &&
          X509_set_pubkey(c, key) == 1);
  X509_NAME* subject = X509_get_subject_name(c);
  require(X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                                     reinterpret_cast<const unsigned char*>(common_name), -1, -1,
                                     0) == 1);
  X509* signer = issuer != nullptr ? issuer : c;
  require(X509_set_issuer_name(c, X509_get_subject_name(signer)) == 1);
  if (issuer == nullptr) {
    add_extension(c, signer, NID_basic_constraints, "critical,CA:TRUE");
    add_extension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    add_extension(c, signer, NID_subject_key_identifier, "hash");
  } else {
    add_extension(c, signer, NID_basic_constraints, "critical,CA:FALSE");
    add_extension(c, signer, NID_key_usage, "critical,digitalSignature");
    add_extension(c, signer, NID_ext_key_usage, "serverAuth");
    // Clients that connect to an IP address match it against this entry; the common name alone
    // would not do.
    add_extension(c, signer, NID_subject_alt_name, "IP:127.0.0.1");
    add_extension(c, signer, NID_authority_key_identifier, "keyid:always");
  }
  // Signed last, since the signature covers every field set above. X509_sign returns the
  // signature's size, hence the test for more than zero.
  require(X509_sign(c, issuer_key != nullptr ? issuer_key : key, EVP_sha256()) > 0);
  return certificate;
}

template <class Write>
std::string pem_of(Write write) {
  Bio bio(BIO_new(BIO_s_mem()), BIO_free);
  require(bio != nullptr && write(bio.get()) == 1);
  char* data = nullptr;
  // The pointer belongs to the BIO, so the text is copied into the string before the BIO is freed.
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

}  // namespace

// The root's key is used for signing and then freed; it is not part of the result. The server's
// key is written without a cipher, so it loads without a passphrase.
TestCertificates make_test_certificates() {
  const Key root_key = new_key();
  const Key server_key = new_key();
  const Certificate root = make_certificate(root_key.get(), "Quillet test root", 1, nullptr, nullptr);
  const Certificate server =
      make_certificate(server_key.get(), "127.0.0.1", 2, root.get(), root_key.get());
  TestCertificates out;
  out.root_pem = pem_of([&](BIO* b) { return PEM_write_bio_X509(b, root.get()); });
  out.certificate_pem = pem_of([&](BIO* b) { return PEM_write_bio_X509(b, server.get()); });
  out.key_pem = pem_of([&](BIO* b) {
    return PEM_write_bio_PrivateKey(b, server_key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });
  return out;
}

}  // namespace quillet::testing
