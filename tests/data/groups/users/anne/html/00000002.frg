<HTML><HEAD><META http-equiv=Content-Type content="text/html; charset=ISO-8859-1"></HEAD><BODY></BODY></HTML>
