"""FTP server for the client's tests: 127.0.0.1, a port the system chooses
(printed on the first line of stdout), one user with a password.

usage: ftp_server.py HOME USER PASSWORD [--throttle BYTES_PER_SECOND] [--masquerade ADDRESS]
                     [--refuse-type] [--cut-retr BYTES]

--refuse-type answers every TYPE with 504; --cut-retr ends each download's
data connection after that many bytes, with a 426.
"""
import argparse
import logging

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("home")
    parser.add_argument("user")
    parser.add_argument("password")
    parser.add_argument("--throttle", type=int, default=0)
    parser.add_argument("--masquerade", default=None)
    parser.add_argument("--refuse-type", action="store_true")
    parser.add_argument("--cut-retr", type=int, default=0)
    args = parser.parse_args()

    logging.basicConfig(level=logging.WARNING)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.home, perm="elradfmwMT")

    class Handler(FTPHandler):
        pass

    Handler.authorizer = authorizer
    # A refused login is answered at once instead of after the usual pause.
    Handler.auth_failed_timeout = 0
    if args.throttle:
        class Throttled(ThrottledDTPHandler):
            pass
        Throttled.read_limit = args.throttle
        Throttled.write_limit = args.throttle
        Handler.dtp_handler = Throttled
    if args.masquerade:
        # PASV replies name this address instead of the server's own.
        Handler.masquerade_address = args.masquerade

    if args.refuse_type:
        def refuse_type(self, line):
            self.respond("504 Tipo recusado.")
        Handler.ftp_TYPE = refuse_type
    if args.cut_retr:
        class Cut(DTPHandler):
            def send(self, data):
                left = args.cut_retr - self.tot_bytes_sent
                if left <= 0:
                    # The handler closes the connection and replies 426.
                    raise RuntimeError("download cut on purpose")
                return super().send(data[:left])
        Handler.dtp_handler = Cut
        Handler.use_sendfile = False

    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
