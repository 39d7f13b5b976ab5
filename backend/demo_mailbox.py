"""The demo's mailbox: an SMTP server on loopback that keeps each mail it accepts as a file.

./dev run starts it beside party-backend in strict mode, so the server's own password recovery
can be tried on one machine: the recovery code for the demo account arrives as an .eml file in
<folder>/inbox/ (any mail program opens it; it is plain text too). The server behaves as a real
one would for party-backend: STARTTLS is required before anything else, with a certificate made
here for 127.0.0.1 (<folder>/tls/cert.pem, the file party-backend is told to trust), and a login
with the user "demo-mailer" and the password in the environment variable DEMO_MAILBOX_PASSWORD.

Prints "listening on <port>" once ready. Nothing it receives is printed. Run it with Debian's
/usr/bin/python3, which sees python3-aiosmtpd.
"""

import argparse
import asyncio
import logging
import os
import ssl
import subprocess
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

USER = b"demo-mailer"


def make_certificate(tls):
    os.makedirs(tls, mode=0o700, exist_ok=True)
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
         "-days", "2", "-subj", "/CN=localhost", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost",
         "-keyout", os.path.join(tls, "key.pem"), "-out", os.path.join(tls, "cert.pem")],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    # aiosmtpd logs every session; the mails hold one-time codes and stay in the inbox only.
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", required=True)
    args = parser.parse_args()
    password = os.environ.get("DEMO_MAILBOX_PASSWORD", "").encode()
    if not password:
        sys.exit("demo_mailbox: set DEMO_MAILBOX_PASSWORD")

    os.umask(0o077)
    inbox = os.path.join(args.folder, "inbox")
    os.makedirs(inbox, exist_ok=True)
    tls = os.path.join(args.folder, "tls")
    make_certificate(tls)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(os.path.join(tls, "cert.pem"), os.path.join(tls, "key.pem"))

    class Inbox:
        count = 0

        async def handle_DATA(self, server, session, envelope):
            Inbox.count += 1
            path = os.path.join(inbox, "%03d.eml" % Inbox.count)
            with open(path + ".part", "wb") as f:
                f.write(envelope.original_content or envelope.content)
            os.replace(path + ".part", path)
            return "250 Message accepted for delivery"

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = isinstance(auth_data, LoginPassword) and auth_data.login == USER and auth_data.password == password
        # handled=False makes aiosmtpd answer 535; a bare failure leaves the client waiting.
        return AuthResult(success=True) if ok else AuthResult(success=False, handled=False)

    async def serve():
        loop = asyncio.get_running_loop()
        server = await loop.create_server(
            lambda: SMTP(Inbox(), hostname="localhost", tls_context=context, require_starttls=True,
                         authenticator=authenticator, auth_require_tls=True),
            "127.0.0.1", 0)
        print("listening on %d" % server.sockets[0].getsockname()[1], flush=True)
        async with server:
            await server.serve_forever()

    try:
        asyncio.run(serve())
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
