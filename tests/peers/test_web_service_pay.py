#!/usr/bin/python3
# The test web service's payment pages: the trade of each way as the payment web service answers it, the
# scripted refusals and failures, and the SMS gateway's reports kept for the tests.
import json
import os
import subprocess
import sys
import unittest
import urllib.error
import urllib.parse
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
TRADE = "/cz/createtrade.aspx?client_channel_id=100001&app_client_id=100001&paywaycode=%s&price=%s&username=u1&sign="


class Payments(unittest.TestCase):
    def setUp(self):
        self.service = subprocess.Popen([sys.executable, os.path.join(HERE, "web_service.py")], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        line = self.service.stdout.readline()
        self.assertTrue(line.startswith("PORT "), line)
        self.base = "http://127.0.0.1:%d" % int(line.split()[1])

    def tearDown(self):
        self.service.stdin.close()
        self.service.wait(10)
        self.service.stdout.close()

    def command(self, **order):
        self.service.stdin.write(json.dumps(order) + "\n")
        self.service.stdin.flush()
        return json.loads(self.service.stdout.readline())

    def fetch(self, target):
        try:
            with urllib.request.urlopen(self.base + target, timeout=5) as r:
                return r.status, r.read()
        except urllib.error.HTTPError as error:
            return error.code, error.read()

    def trade(self, way, price="15"):
        status, body = self.fetch(TRADE % (way, price))
        self.assertEqual(status, 200)
        return json.loads(body)

    def test_each_way_answers_its_trade_without_the_envelope(self):
        keys = {
            "alipaywapsecure": {"res_client_content", "res_client_sign", "res_client_sign_type"},
            "unionbankwapsecure": {"res_client_trade_no"},
            "sshellsmswapsecure": {"res_client_trade_no", "res_client_app_key", "res_client_product_id",
                                   "res_client_product_name", "res_client_money", "res_client_service_tel",
                                   "res_client_game_name", "res_client_cp_name"},
        }
        numbers = []
        for way, ext_keys in keys.items():
            with self.subTest(way=way):
                reply = self.trade(way, "15")
                self.assertEqual(set(reply), {"data"})
                data = reply["data"]
                self.assertEqual(data["result_code"], 1)
                self.assertEqual(data["order_price"], "15")
                self.assertEqual(set(data["ext_info"]), ext_keys)
                self.assertTrue(all(isinstance(value, str) for value in data["ext_info"].values()))
                numbers.append(data["order_no"])
        self.assertEqual(numbers, ["T000001", "T000002", "T000003"])
        # The Alipay content comes URL-escaped, naming the order and its price.
        content = self.trade("alipaywapsecure", "50")["data"]["ext_info"]["res_client_content"]
        self.assertNotIn('"', content)
        self.assertIn('out_trade_no="T000004"', urllib.parse.unquote(content))
        self.assertIn('total_fee="50"', urllib.parse.unquote(content))

    def test_another_way_is_refused(self):
        data = self.trade("cashwapsecure")["data"]
        self.assertEqual(data["result_code"], 0)
        self.assertTrue(data["result_msg"])

    def test_scripted_answers(self):
        self.command(cmd="script", path="/cz/createtrade.aspx", mode="fail", message="余额不足")
        self.assertEqual(self.trade("alipaywapsecure"), {"data": {"result_code": 0, "result_msg": "余额不足"}})
        self.command(cmd="script", path="/cz/createtrade.aspx", mode="fail", result_code=7)
        self.assertEqual(self.trade("alipaywapsecure")["data"]["result_code"], 7)
        self.command(cmd="script", path="/cz/createtrade.aspx", data={"result_code": 1, "order_no": 5})
        self.assertEqual(self.trade("alipaywapsecure"), {"data": {"result_code": 1, "order_no": 5}})
        rows = [({"mode": "empty"}, 200, b""), ({"mode": "garbage"}, 200, b"<html>not json"),
                ({"mode": "status", "status": 503}, 503, b"server error"),
                ({"mode": "raw", "body": "[1]"}, 200, b"[1]")]
        for script, status, body in rows:
            with self.subTest(script=script):
                self.command(cmd="script", path="/cz/createtrade.aspx", **script)
                self.assertEqual(self.fetch(TRADE % ("alipaywapsecure", "15")), (status, body))
        # "times": the built-in answer returns.
        self.command(cmd="script", path="/cz/createtrade.aspx", mode="empty", times=1, delay_ms=10)
        self.assertEqual(self.fetch(TRADE % ("unionbankwapsecure", "15")), (200, b""))
        self.assertEqual(self.trade("unionbankwapsecure")["data"]["result_code"], 1)

    def test_the_sms_reports_are_kept(self):
        self.assertNotIn("sms_reports", self.command(cmd="requests"))
        target = ("/callback/wapsshellsms.aspx?input_charset=UTF-8&app_client_id=100001&order_no=T000001"
                  "&client_pay_status=4&call_back_data=" + urllib.parse.quote("支付取消 & more"))
        self.assertEqual(self.fetch(target), (200, b"ok"))
        answer = self.command(cmd="requests")
        self.assertEqual(answer["requests"], [target])
        self.assertEqual(answer["sms_reports"], [{"input_charset": "UTF-8", "app_client_id": "100001",
                                                  "order_no": "T000001", "client_pay_status": "4",
                                                  "call_back_data": "支付取消 & more"}])
        self.command(cmd="reset")
        self.assertEqual(self.command(cmd="requests"), {"requests": []})
        self.assertEqual(self.trade("unionbankwapsecure")["data"]["order_no"], "T000001")


if __name__ == "__main__":
    unittest.main()
