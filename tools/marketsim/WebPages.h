#pragma once
// The web pages the simulator's web server answers HTTP GET with (the account service keeps its POST):
//
//   /f10?bigmarketid=<id>&symbolname=<code>   the merchandise's F10 page: heading, tables of its figures, links
//                                              between its sections (the values percent-decoded as UTF-8)
//   /news/<height>                             the latest news titles, each linked to /news/article/<id>
//   /news/article/<id>                         one article
//   /announce/<n>                              the pages of the status bar's announcements (1 to 3)
//   /test/table, /test/image, /test/gbk        a table with a style sheet and a script that writes a line; a page
//                                              with an image; a page in GBK with its meta charset
//   /test/redirect-file, /test/jslink          a redirect to a "file:" address; a page with a "javascript:" link
//   /static/site.css, /static/line.js, /static/logo.png   what those pages load
//   anything else                              404
//
// Pages are UTF-8 unless said otherwise. Runs on the simulator's io thread (it reads the news server's titles).

#include <string>

class CNewsServer;

namespace marketsim {

struct T_WebReply
{
  int Status = 200;
  std::string ContentType = "text/html; charset=utf-8";
  std::string Body;
  std::string Location;  // a redirect's target
};

// target: the request target as sent ("/f10?bigmarketid=0&symbolname=600000"); news may be null.
T_WebReply WebPage(const std::string& target, CNewsServer* news);

// Text for HTML: & < > " escaped.
std::string HtmlEscape(const std::string& text);

}  // namespace marketsim
