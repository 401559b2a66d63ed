"""Keys and certificates of the local runtime feed: the Ed25519 key that signs the runtime list,
and a private certificate authority with one loopback server certificate for HTTPS."""

import base64
import datetime
import ipaddress
import os

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec, ed25519
from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID


def _write_private(path, data):
    """Writes key material readable by the owner only."""
    fd = os.open(path + ".tmp", os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "wb") as out:
        out.write(data)
    os.replace(path + ".tmp", path)


def _write_public(path, data):
    with open(path + ".tmp", "wb") as out:
        out.write(data)
    os.replace(path + ".tmp", path)


def _load_or_make_private(path, make):
    if os.path.exists(path):
        with open(path, "rb") as source:
            return serialization.load_pem_private_key(source.read(), password=None)
    key = make()
    _write_private(path, key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                           serialization.NoEncryption()))
    return key


class ListSigningKey:
    """The feed's Ed25519 key, kept in the state folder so that a demo keeps its trusted key."""

    def __init__(self, state_dir, key_id):
        self.key_id = key_id
        self.private_path = os.path.join(state_dir, "list-signing-key.pem")
        self.public_path = os.path.join(state_dir, "list-signing-key.pub.pem")
        self._key = _load_or_make_private(self.private_path, ed25519.Ed25519PrivateKey.generate)
        public = self._key.public_key()
        self.public_raw = public.public_bytes(serialization.Encoding.Raw, serialization.PublicFormat.Raw)
        _write_public(self.public_path, public.public_bytes(serialization.Encoding.PEM,
                                                            serialization.PublicFormat.SubjectPublicKeyInfo))

    def trusted_key_text(self):
        """The form ZEPHRAKON_TRUSTED_KEY takes: id:hex."""
        return self.key_id + ":" + self.public_raw.hex()

    def signature_file(self, manifest_bytes):
        """manifest.json.sig: the key id and the base64 signature over the exact bytes."""
        signature = self._key.sign(manifest_bytes)
        return ('{"key": "%s", "signature": "%s"}\n' % (self.key_id, base64.b64encode(signature).decode())).encode()


def _name(common_name):
    return x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, common_name)])


def make_tls_files(state_dir, days=30):
    """A CA and a server certificate for 127.0.0.1 and localhost, made fresh when missing or close
    to their end. Answers (CA file, certificate chain file, key file)."""
    ca_cert_path = os.path.join(state_dir, "feed-ca.pem")
    ca_key_path = os.path.join(state_dir, "feed-ca-key.pem")
    cert_path = os.path.join(state_dir, "feed-server.pem")
    key_path = os.path.join(state_dir, "feed-server-key.pem")
    now = datetime.datetime.now(datetime.timezone.utc)
    if all(os.path.exists(p) for p in (ca_cert_path, ca_key_path, cert_path, key_path)):
        with open(cert_path, "rb") as source:
            current = x509.load_pem_x509_certificate(source.read())
        ends = getattr(current, "not_valid_after_utc", None) or current.not_valid_after.replace(
            tzinfo=datetime.timezone.utc)
        if ends > now + datetime.timedelta(days=1):
            return ca_cert_path, cert_path, key_path

    ca_key = ec.generate_private_key(ec.SECP256R1())
    ca_cert = (x509.CertificateBuilder()
               .subject_name(_name("Zephrakon local runtime feed CA"))
               .issuer_name(_name("Zephrakon local runtime feed CA"))
               .public_key(ca_key.public_key())
               .serial_number(x509.random_serial_number())
               .not_valid_before(now - datetime.timedelta(minutes=5))
               .not_valid_after(now + datetime.timedelta(days=days))
               .add_extension(x509.BasicConstraints(ca=True, path_length=0), critical=True)
               .add_extension(x509.KeyUsage(digital_signature=False, content_commitment=False,
                                            key_encipherment=False, data_encipherment=False, key_agreement=False,
                                            key_cert_sign=True, crl_sign=True, encipher_only=False,
                                            decipher_only=False), critical=True)
               .add_extension(x509.SubjectKeyIdentifier.from_public_key(ca_key.public_key()), critical=False)
               .sign(ca_key, hashes.SHA256()))
    server_key = ec.generate_private_key(ec.SECP256R1())
    server_cert = (x509.CertificateBuilder()
                   .subject_name(_name("127.0.0.1"))
                   .issuer_name(ca_cert.subject)
                   .public_key(server_key.public_key())
                   .serial_number(x509.random_serial_number())
                   .not_valid_before(now - datetime.timedelta(minutes=5))
                   .not_valid_after(now + datetime.timedelta(days=days))
                   .add_extension(x509.SubjectAlternativeName([x509.IPAddress(ipaddress.ip_address("127.0.0.1")),
                                                               x509.DNSName("localhost")]), critical=False)
                   .add_extension(x509.BasicConstraints(ca=False, path_length=None), critical=True)
                   .add_extension(x509.ExtendedKeyUsage([ExtendedKeyUsageOID.SERVER_AUTH]), critical=False)
                   .add_extension(x509.AuthorityKeyIdentifier.from_issuer_public_key(ca_key.public_key()),
                                  critical=False)
                   .sign(ca_key, hashes.SHA256()))
    pem = serialization.Encoding.PEM
    plain = serialization.NoEncryption()
    pkcs8 = serialization.PrivateFormat.PKCS8
    _write_private(ca_key_path, ca_key.private_bytes(pem, pkcs8, plain))
    _write_private(key_path, server_key.private_bytes(pem, pkcs8, plain))
    _write_public(ca_cert_path, ca_cert.public_bytes(pem))
    _write_public(cert_path, server_cert.public_bytes(pem) + ca_cert.public_bytes(pem))
    return ca_cert_path, cert_path, key_path
